/*
 * Picks the encoder by the export's format and words the failures of opening and writing, so that
 * a refused format and a failed file are told in the same form.
 */
#include "frame_writer.h"

#include "command_line/messages.h"
#include "console.h"
#include "gif_writer.h"
#include "mp4_writer.h"

namespace kullerfeld::win32 {

namespace {

// Takes off every line end at the back, not just one: "text\r\n" gives "text", and line ends
// inside the text stay.
std::string oneLine(const command_line::Said& said) {
    std::string text = said.text;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

}  // namespace

// The suffix follows the whole name, "a.gif" giving "a.gif.exporting", so the file shares its
// folder with the final one.
std::wstring temporaryBeside(const std::wstring& path) { return path + L".exporting"; }

encoding::WriteFailure cannotCreate(const std::string& path, const std::wstring& why) {
    return {oneLine(command_line::cannotCreate(path, toUtf8(why))), true, toUtf8(why)};
}

// The flag is false here and true in cannotCreate: the file could be opened, but its content
// failed later.
encoding::WriteFailure notWrittenWhole(const std::string& path, const std::wstring& why) {
    return {oneLine(command_line::notWrittenWhole(path, toUtf8(why))), false, toUtf8(why)};
}

std::variant<std::unique_ptr<encoding::VideoWriter>, encoding::WriteFailure> openFrameWriter(
    const std::string& path, const encoding::VideoFormat& format) {
    switch (format.format) {
        case player::ExportFormat::Gif: return openGifWriter(path, format);
        case player::ExportFormat::Mp4: return openMp4Writer(path, format);
        default: break;
    }
    // WebM, WebP and animated PNG have no encoder that comes with Windows.
    return cannotCreate(path, L"Windows makes .gif and .mp4 files, not " +
                                  fromUtf8(std::string(player::exportExtension(format.format))));
}

}  // namespace kullerfeld::win32
