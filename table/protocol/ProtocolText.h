// Helpers of the protocol's decoding: numbered texts and word fields.
#pragma once

#include <string>

class CMJService;

// Numbered text n of the script table, empty when there is none.
std::string LoadNumberedText(CMJService* pService, int nID);
// A text sent as one word of a request: every blank or control byte becomes '_', so that the
// text cannot split into further fields. Big5 trail bytes are never such bytes.
std::string ProtocolWord(const char* pszText);
