// Reading the settings at start from a large file: LoadSettings on files of 1 MB and 10 MB whose
// section "INI" holds line after line without '=', with the keys at its end, each beside the
// floor of reading the same bytes and finding their line ends. The two sizes show whether the
// time grows with the size (linear) or faster.
#include "BenchSupport.h"

#include "settings/SettingsFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace kanalino;
using namespace kanalino::bench;

namespace {

using Clock = std::chrono::steady_clock;

QTemporaryDir* folder = nullptr;
std::map<std::string, std::vector<double>> samples; // microseconds per iteration

QString fileOf(qint64 megabytes) {
    return folder->filePath(QStringLiteral("Kanalino-%1MB.ini").arg(megabytes));
}

bool makeFile(qint64 megabytes) {
    QByteArray bytes = "[INI]\r\n";
    const qint64 size = megabytes * 1000 * 1000;
    for (int i = 0; bytes.size() < size; ++i)
        bytes += "a line without an equals sign, one of many " + QByteArray::number(i) + "\r\n";
    bytes += "DBOXip=192.168.1.20\r\nProgramFilesPath=C:\\Programme\r\n"
             "DVDdecrypterPath=DVD Decrypter\\DVDDecrypter.exe\r\n"
             "CloneDVDPath=CloneDVD\\CloneDVD.exe\r\nPowerDVDPath=PowerDVD\\PowerDVD.exe\r\n"
             "CodeKey=27\r\nTimeouT=300\r\nDBOXpassword=dbox2\r\n";
    QFile file(fileOf(megabytes));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

void sample(benchmark::State& state, const std::string& series, Clock::time_point from) {
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - from).count();
    state.SetIterationTime(us / 1e6);
    samples[series].push_back(us);
}

void BM_SettingsRead_LoadSettings(benchmark::State& state) {
    const QString path = fileOf(state.range(0));
    for (auto _ : state) {
        const auto start = Clock::now();
        const Settings s = loadSettings(path);
        sample(state, "settings_read_" + std::to_string(state.range(0)) + "mb", start);
        if (s.password != QStringLiteral("dbox2")) {
            state.SkipWithError("the keys at the end of the file were not read");
            break;
        }
    }
}

// The floor: the file's bytes read into memory and every line end found once.
void BM_SettingsRead_BytesAndLineEnds(benchmark::State& state) {
    const QString path = fileOf(state.range(0));
    for (auto _ : state) {
        const auto start = Clock::now();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("the file cannot be read");
            break;
        }
        const QByteArray bytes = file.readAll();
        qsizetype lines = 0;
        for (const char *p = bytes.constData(), *end = p + bytes.size();
             (p = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)))); ++p)
            ++lines;
        benchmark::DoNotOptimize(lines);
        sample(state, "settings_floor_" + std::to_string(state.range(0)) + "mb", start);
    }
}

BENCHMARK(BM_SettingsRead_LoadSettings)
    ->Arg(1)
    ->Arg(10)
    ->Iterations(30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SettingsRead_BytesAndLineEnds)
    ->Arg(1)
    ->Arg(10)
    ->Iterations(30)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    QTemporaryDir dir;
    folder = &dir;
    if (!dir.isValid() || !makeFile(1) || !makeFile(10)) {
        std::fprintf(stderr, "the large settings files could not be made\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    for (const char* series :
         {"settings_read_1mb", "settings_read_10mb", "settings_floor_1mb", "settings_floor_10mb"})
        record((std::string(series) + "_p50_us").c_str(), percentile(samples[series], 50));
    return 0;
}
