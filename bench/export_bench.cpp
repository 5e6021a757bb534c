// What the export's benchmark (bench/export_bench.sh) needs besides the
// program itself:
//   kullerfeld-export-bench --recording SECONDS FILE
//       writes the benchmarks' recorded session of SECONDS to FILE;
//   kullerfeld-export-bench --whole-gif RECORDING OUT.gif
//       exports RECORDING as kullerfeld --export does at 50 frames a
//       second, but each frame whole: the size the changed parts save.

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "encoding/video_writer.h"
#include "export_frames.h"
#include "recordings.h"
#include "script_file.h"

using namespace kullerfeld;

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--recording") == 0) {
        std::ofstream(argv[3], std::ios::binary) << bench::recordedSession(std::stoi(argv[2]));
        return 0;
    }
    if (argc != 4 || std::strcmp(argv[1], "--whole-gif") != 0) {
        std::fputs("usage: kullerfeld-export-bench --recording SECONDS FILE | --whole-gif RECORDING OUT.gif\n", stderr);
        return 2;
    }
    QApplication app(argc, argv);
    qt::LoadedScript script = qt::loadScriptFile(argv[2]);
    if (!script.player) return 1;
    const auto planned = player::planFrames(script.player->duration(), 0, {}, 1, 50);
    const player::FramePlan plan = std::get<player::FramePlan>(planned);
    qt::ExportFrames frames(*script.player, plan);
    auto opened = encoding::VideoWriter::open(
        argv[3], {player::ExportFormat::Gif, frames.size().width(), frames.size().height(), plan.rate, true});
    if (opened.index() != 0) return 1;
    auto& writer = *std::get<0>(opened);
    for (std::uint64_t k = 0; k < plan.count(); ++k) {
        const QImage& image = frames.frame(k);
        if (writer.write(reinterpret_cast<const std::uint32_t*>(image.constBits()), image.bytesPerLine() / 4, k)) {
            return 1;
        }
    }
    return writer.finish() ? 1 : 0;
}
