// The sub-commands of velmaro-cli. Each takes the words after its name and returns the exit code:
// 0 done, 1 the file or the work failed, 2 bad usage or bad input.
#pragma once

#include <string>
#include <vector>

namespace velmaro::cli {

using Arguments = std::vector<std::string>;

int runShow(const Arguments &args);
int runWrite(const Arguments &args);
int runConvert(const Arguments &args);
int runExport(const Arguments &args);
int runKennel(const Arguments &args);
int runPedigree(const Arguments &args);
int runMating(const Arguments &args);
int runLitter(const Arguments &args);

// A message as it may go to a terminal: control characters (which could retitle or recolour it)
// written as \xNN.
inline std::string forTerminal(const std::string &text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

} // namespace velmaro::cli
