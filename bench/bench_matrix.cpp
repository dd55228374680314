// The preset matrix: every dump, open and number-base change rebuilds or refreshes all 100
// rows, and every edit shows the preset again. Measured side by side with filling a bare
// QTableWidget of the same shape with the same 1900 texts.
// Goal: the rebuild and the refresh of all rows each within 2x of the bare fill.

#include "app/GLOBAL_VARS.h"
#include "matrix/MatrixCells.h"
#include "tests/support/VornHarness.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTableWidget>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>

namespace {

VornHarness* harness = nullptr;

std::array<std::uint8_t, 1600> randomMemory(unsigned seed)
{
    std::mt19937 rng(seed);
    std::array<std::uint8_t, 1600> memory{};
    for (auto& b : memory)
        b = static_cast<std::uint8_t>(rng());
    return memory;
}

// Two memories that differ in (nearly) every byte, so each refresh changes every cell.
const std::array<std::array<std::uint8_t, 1600>, 2>& memories()
{
    static const std::array<std::array<std::uint8_t, 1600>, 2> m{randomMemory(1), randomMemory(2)};
    return m;
}

void BM_MatrixRebuild(benchmark::State& state)
{
    mainWND* w = harness->w;
    GLOBAL_VARS::gFCB = memories()[0];
    for (auto _ : state)
        w->buildDefaultMatrixList(0, 99, true);
}
BENCHMARK(BM_MatrixRebuild)->Unit(benchmark::kMicrosecond);

void BM_MatrixRefreshAllRows(benchmark::State& state)
{
    mainWND* w = harness->w;
    w->buildDefaultMatrixList(0, 99, true);
    std::size_t i = 0;
    for (auto _ : state) {
        GLOBAL_VARS::gFCB = memories()[++i % 2];
        w->buildDefaultMatrixList(0, 99, false);
    }
}
BENCHMARK(BM_MatrixRefreshAllRows)->Unit(benchmark::kMicrosecond);

void BM_BareTableFill(benchmark::State& state)
{
    QTableWidget table(100, 19);
    table.resize(925, 450);
    // The same 1900 texts the matrix shows.
    std::vector<QString> texts;
    texts.reserve(1900);
    for (int r = 0; r < 100; ++r) {
        const auto cells = MatrixCells::cells(memories()[0].data() + r * 16, {1, 0, 0});
        texts.push_back(MatrixCells::presetLabel(r));
        for (int c = 1; c < 19; ++c)
            texts.push_back(cells[std::size_t(c)].text);
    }
    for (auto _ : state) {
        table.setRowCount(0);
        table.setRowCount(100);
        std::size_t t = 0;
        for (int r = 0; r < 100; ++r)
            for (int c = 0; c < 19; ++c)
                table.setItem(r, c, new QTableWidgetItem(texts[t++]));
    }
}
BENCHMARK(BM_BareTableFill)->Unit(benchmark::kMicrosecond);

void BM_ShowPresetData(benchmark::State& state)
{
    mainWND* w = harness->w;
    GLOBAL_VARS::gFCB = memories()[0];
    w->buildDefaultMatrixList(0, 99, true);
    int p = 0;
    for (auto _ : state) {
        w->presetNumber = p;
        w->showPresetData();
        p = (p + 37) % 100;
    }
}
BENCHMARK(BM_ShowPresetData)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    benchmark::Initialize(&argc, argv);
    {
        auto h = std::make_unique<VornHarness>(VornHarness::Options{.withFcb = false, .prepare = {}});
        h->open();
        harness = h.get();
        benchmark::RunSpecifiedBenchmarks();
        harness = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
