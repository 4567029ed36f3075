// Parsing a large generated resource script (8-bit and UTF-16) against only reading its bytes from
// the file: both report bytes per second, side by side, and the parse cases report their cost as a
// multiple of the plain read ("x_read").
#include "host/services/RC.h"
#include "platform/File.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// About 4 MB of dialogs and string tables, with Big5 texts.
std::string MakeScript()
{
    std::string s;
    char line[256];
    // The size is tested only between dialogs, so the script always ends on a complete block and
    // runs slightly past 4194304 bytes.
    for (int d = 0; s.size() < 4u << 20; ++d) {
        std::snprintf(line, sizeof line,
                      "# dialog %d\r\nDIALOG %d, 0, 0, 640, 480\r\nCAPTION \"Dialog %d\"\r\n"
                      "STYLE GS_VISIBLE | GS_DRAGMOVE\r\nBORDER VERTICAL 4, 200, "
                      "\"border_v.bmp\"\r\nBEGIN\r\n",
                      d, 1000 + d, d);
        s += line;
        for (int c = 0; c < 20; ++c) {
            // Both Big5 characters here end in byte 0x5C, which is also the ASCII backslash. They
            // make the parser tell a trail byte from an escape inside a quoted text.
            std::snprintf(line, sizeof line,
                          "  PUSHBUTTON \"\xB3\x5C\xA5\x5C %d\", %d, %d, %d, 80, 30, 4, "
                          "\"Data\\\\btn_%d.bmp\", GS_TABSTOP|NOT GS_VISIBLE\r\n",
                          c, c, c * 10, c * 5, c);
            s += line;
            std::snprintf(line, sizeof line,
                          "  EDITBOX %d, 20, 120, 100, 20, \"edit.bmp\", GES_NUMBER|GES_RIGHT\r\n",
                          100 + c);
            s += line;
        }
        s += "END\r\nSTRINGTABLE\r\nBEGIN\r\n";
        for (int t = 0; t < 20; ++t) {
            // Puts a 0x5C trail byte and real backslash-escaped quotes into the same text, so both
            // meanings of that byte occur in one string.
            std::snprintf(line, sizeof line,
                          "  %d \"text \xBB\x5C number %d, with \\\"quotes\\\"\"\r\n", t, t);
            s += line;
        }
        s += "END\r\n";
    }
    return s;
}

// Writes the byte order mark FF FE, then two bytes per character with the low byte first. An ASCII
// letter doubles in size while a Big5 pair stays at two bytes.
std::string Utf16(const std::string& big5)
{
    // The generated text's only double-byte characters are three Big5 ones; the rest is ASCII.
    std::string out = "\xFF\xFE";
    for (size_t i = 0; i < big5.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(big5[i]);
        unsigned u = c;
        // A byte from 0x81 up starts a pair, and the ++i consumes its trail byte so that it is not
        // converted again as a backslash. For example B3 5C becomes 0x8A31, written as 31 8A.
        if (c >= 0x81 && i + 1 < big5.size()) {
            unsigned pair = (c << 8) | static_cast<unsigned char>(big5[++i]);
            // Any pair other than the first two becomes 0x84CB, which is right only for BB 5C. A
            // new Big5 character in MakeScript needs its own case here.
            u = pair == 0xB35C ? 0x8A31 : pair == 0xA55C ? 0x529F : 0x84CB;
        }
        out.push_back(static_cast<char>(u & 0xFF));
        out.push_back(static_cast<char>(u >> 8));
    }
    return out;
}

// Owns the temporary folder and both script files. The destructor removes the files first, since
// rmdir only removes an empty folder.
struct ScriptFiles {
    std::string folder, ansi, unicode;
    size_t ansiSize = 0, unicodeSize = 0;
    ScriptFiles()
    {
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/zbench-XXXXXX";
        folder = ::mkdtemp(pattern);
        ansi = folder + "/script_ansi.txt";
        unicode = folder + "/script_unicode.txt";
        std::string s = MakeScript();
        std::string w = Utf16(s);
        WriteWholeFile(ansi.c_str(), s);
        WriteWholeFile(unicode.c_str(), w);
        ansiSize = s.size();
        unicodeSize = w.size();
    }
    ~ScriptFiles()
    {
        std::remove(ansi.c_str());
        std::remove(unicode.c_str());
        ::rmdir(folder.c_str());
    }
};

// The files are made on the first call and removed at normal program exit. The cases call this
// while passing arguments, before their timed loops, so generating the scripts is not measured.
ScriptFiles& Files()
{
    static ScriptFiles files;
    return files;
}

// Mean time of five whole reads, each into a new string so that allocation counts just as it does
// in Read. Five reads taking 10 ms together give 2 ms.
double ReadSeconds(const std::string& path)
{
    auto start = std::chrono::steady_clock::now();
    const int rounds = 5;
    for (int i = 0; i < rounds; ++i) {
        std::string bytes;
        ReadWholeFile(path.c_str(), bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
}

void Read(benchmark::State& state, const std::string& path, size_t size)
{
    for (auto _ : state) {
        std::string bytes;
        ReadWholeFile(path.c_str(), bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

// Measures the plain read first, then times the loop with its own clock, because the ratio has to
// be known inside the case. The library may call this several times with different iteration
// counts, and each call measures the read anew.
void Parse(benchmark::State& state, const std::string& path, size_t size)
{
    double read = ReadSeconds(path);
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // A new RC for each iteration keeps items from piling up, and puts its construction and
        // destruction inside the measured time.
        RC rc;
        if (!rc.Open(path.c_str())) state.SkipWithError("the script was rejected");
        benchmark::DoNotOptimize(rc.Items().data());
    }
    double parse = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                   static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
    // A mean parse of 10 ms against a read of 2 ms gives 5. Zero stands for a read too short for
    // the clock to measure.
    state.counters["x_read"] = read > 0 ? parse / read : 0;
}

void BM_ReadAnsi(benchmark::State& s) { Read(s, Files().ansi, Files().ansiSize); }
void BM_ParseAnsi(benchmark::State& s) { Parse(s, Files().ansi, Files().ansiSize); }
void BM_ReadUnicode(benchmark::State& s) { Read(s, Files().unicode, Files().unicodeSize); }
void BM_ParseUnicode(benchmark::State& s) { Parse(s, Files().unicode, Files().unicodeSize); }

BENCHMARK(BM_ReadAnsi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseAnsi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadUnicode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseUnicode)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
