// The numbers of the text protocol with the game server: the categories (first number of a
// message) and, in category 103, the codes of the client's requests and of the server messages
// decoded beside the table's.
#pragma once

#include <cstdint>

enum MESSAGE_CATEGORY : int32_t {
    CATEGORY_NOTICE = 102,
    CATEGORY_GAME = 103,
    CATEGORY_LOGIN = 104,
    CATEGORY_QUIT = 105,
    CATEGORY_NOTICE2 = 106,
    CATEGORY_JOIN_SUCCESS = 107,
    CATEGORY_SERVICE_CODE = 123,
    CATEGORY_DISCONNECT = 200,
};

enum CLIENT_REQUEST : int32_t {
    CS_ACCEPTUSER = 103,
    CS_REJECTUSER = 104,
    CS_JOININFO = 105,
    CS_GAMEOPTION = 106,
    CS_JOIN = 107,
    CS_STARTPLAYING = 108,
    CS_KICKUSER = 111,
    CS_QUERYRECORDFIELD = 112,
    CS_QUERYRECORD = 114,
    CS_CHAT = 118,
    CS_SEATARRANGED = 119,
    CS_READYTOPLAY = 120,
    CS_DRAWTILE = 121,
    CS_DROPTILE = 122,
    CS_SHOWFLOWER = 124,
    CS_CHIPAI = 125,
    CS_PENGPAI = 126,
    CS_MINGGANG = 127,
    CS_ANGANG = 128,
    CS_BUGANG = 129,
    CS_WINPATTERN = 130,
    CS_HUPAI = 131,
    CS_PASS = 132,
    CS_READYTONEXTPLAY = 134,
    CS_READYTONEXTROUND = 135,
    CS_SERVERTAKEOVER = 136,
    CS_PAUSE = 137,
    CS_SPEECH = 138,
    CS_EFFECT = 139,
    CS_TONE = 140,
    CS_ALIVE = 141,
    CS_ACKNOWLEDGE = 143,
    CS_USEITEM = 144,
    CS_ITEMSELECTED = 145,
    CS_TEMPER = 216,
    CS_ABANDONTOSHUFFLE = 218,
    CS_RETRACTFROMSHUFFLE = 219,
    CS_NOTIFYSHUFFLEDONE = 220,
    CS_SHUFFLEDONE = 221,
    CS_CYCLEREPORTREADED = 235,
};

// The server's exit notice and its reasons.
inline constexpr int32_t SC_EXIT = 207;
enum EXIT_REASON : int32_t {
    EXIT_REASON_CYCLE0 = 0,
    EXIT_REASON_TEXT1 = 1,
    EXIT_REASON_CYCLE2 = 2,
    EXIT_REASON_CYCLE3 = 3,
    EXIT_REASON_TEXT4 = 4,
    EXIT_REASON_CONNECTION_LOST = 5,
};

// The protocol version the client speaks.
inline constexpr const char* PROTOCOL_VERSION = "2011.05.25";
// Milliseconds of gui time after which the keep-alive is sent again.
inline constexpr uint32_t ALIVE_INTERVAL = 60000;

// Numbered texts of the protocol's lines.
enum PROTOCOL_TEXT : int32_t {
    TEXT_SYSTEM_PREFIX = 77,
    TEXT_VERSION_MISMATCH = 248,
    TEXT_VERSION_CAPTION = 249,
    TEXT_QUIT_QUESTION = 251,
    TEXT_EXIT_REASON = 253,
    TEXT_NOTICE = 273,
    TEXT_NOTICE2 = 274,
    TEXT_CONNECTION_LOST = 275,
};
