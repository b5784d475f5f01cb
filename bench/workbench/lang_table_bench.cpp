// Reading a text table of 10,000 records and looking texts up in it, against one copy of the
// same text and one check-value pass over the looked-up text.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/ratio_report.h"
#include "workbench/core/lang_crc64.h"
#include "workbench/core/lang_table.h"
#include "workbench/core/text_utf16.h"

namespace {

// The last record, id kRecords - 1 = 9999, is the one that BM_FindLastRecord looks up.
constexpr int kRecords = 10000;

const std::string& TableText() {
    // Built once on first use, so that building the string stays outside every timed loop.
    static const std::string text = [] {
        std::string json = "[";
        for (int i = 0; i < kRecords; ++i) {
            json += "{\"id\":\"" + std::to_string(i) + "\",\"zh\":\"正在处理数据包 " + std::to_string(i) +
                    "\",\"en\":\"Processing pack " + std::to_string(i) + "\"},\n";
        }
        return json + "]";
    }();
    return text;
}

void BM_CopyText(benchmark::State& state) {
    for (auto _ : state) {
        // The same copy and terminating '\0' that BM_ParseTable makes, so the ratio of the two
        // leaves the cost of ParseJson.
        std::vector<char> copy(TableText().begin(), TableText().end());
        copy.push_back('\0');
        benchmark::DoNotOptimize(copy.data());
    }
}

void BM_ParseTable(benchmark::State& state) {
    // One table is reused by every iteration.
    workbench::CLangTable table;
    for (auto _ : state) {
        std::vector<char> copy(TableText().begin(), TableText().end());
        copy.push_back('\0');
        table.ParseJson(copy.data());
        benchmark::DoNotOptimize(table.Count());
    }
}

// The zh text of the last record in UTF-16, the form that both FindTranslation and LangCrc64 take;
// built before main, outside every timed loop.
const std::u16string kLastSource = workbench::Utf16FromUtf8("正在处理数据包 " + std::to_string(kRecords - 1));

void BM_CheckValueOnly(benchmark::State& state) {
    // The check value of the looked-up text alone, the yardstick for the lookup.
    for (auto _ : state) benchmark::DoNotOptimize(workbench::LangCrc64(kLastSource));
}

void BM_FindLastRecord(benchmark::State& state) {
    workbench::CLangTable table;
    std::vector<char> copy(TableText().begin(), TableText().end());
    copy.push_back('\0');
    // Parsed once before timing, so that only FindTranslation is measured.
    table.ParseJson(copy.data());
    for (auto _ : state) benchmark::DoNotOptimize(table.FindTranslation(kLastSource));
}

BENCHMARK(BM_CopyText)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseTable)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CheckValueOnly)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_FindLastRecord)->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv) {
    // Each pair's names must match the registered names exactly; a pair whose benchmark did not
    // run prints nothing.
    return bench::RunWithRatios(
        argc, argv,
        {{"BM_ParseTable", "BM_CopyText", "time ratio; 10,000 records of eight texts each are built"},
         {"BM_FindLastRecord", "BM_CheckValueOnly", "time ratio; a linear scan of 10,000 check values"}});
}
