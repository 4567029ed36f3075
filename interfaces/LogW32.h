// The log sink the program attaches to each library object.
#pragma once

class CLogW32 {
public:
    virtual ~CLogW32() {}
    // printf rules; the libraries only ever pass "%s" and one finished line. The base drops it.
    __attribute__((format(printf, 2, 3))) virtual void LogPrintf(const char* format, ...) {}
};
