// Lossless conversion of paths between QString and the system's bytes.
#include "platform/gui/NativePath.h"

#include "platform/TextEncoding.h"

#include <QFile>

namespace velmaro {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;

bool isEscapedByte(char16_t unit)
{
    return unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF;
}

// The length of the valid UTF-8 sequence at the start of bytes, or 0 when there is none.
std::size_t validSequenceLength(std::string_view bytes)
{
    const auto lead = static_cast<unsigned char>(bytes[0]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
    if (length == 0 || length > bytes.size())
        return 0;
    return isValidUtf8(bytes.substr(0, length)) ? length : 0;
}

} // namespace

QString pathFromNative(std::string_view bytes)
{
    if (isValidUtf8(bytes))
        return QFile::decodeName(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    QString path;
    std::size_t runStart = 0;
    std::size_t i = 0;
    const auto flushRun = [&](std::size_t end) {
        path += QString::fromUtf8(bytes.data() + runStart, static_cast<qsizetype>(end - runStart));
    };
    while (i < bytes.size()) {
        const std::size_t length = validSequenceLength(bytes.substr(i));
        if (length > 0) {
            i += length;
            continue;
        }
        flushRun(i);
        path += QChar(static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(bytes[i])));
        runStart = ++i;
    }
    flushRun(i);
    return path;
}

std::string nativePath(const QString &path)
{
    std::string bytes;
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t unit = path.at(i).unicode();
        // A low surrogate after a high one is half of a real character, not an escaped byte.
        const bool paired = i > 0 && path.at(i - 1).isHighSurrogate();
        if (!isEscapedByte(unit) || paired)
            continue;
        bytes += QFile::encodeName(path.mid(runStart, i - runStart)).toStdString();
        bytes += static_cast<char>(unit - kEscapeBase);
        runStart = i + 1;
    }
    bytes += QFile::encodeName(path.mid(runStart)).toStdString();
    return bytes;
}

} // namespace velmaro
