/*
 * Times reading a generated reply of about a megabyte into the project's JSON value tree, the same
 * text through nlohmann's DOM parser for comparison, and writing the tree back out. All three
 * benchmarks share one reply, built on its first use through a function-local static, so building
 * it is never part of a timed loop.
 */
#include <benchmark/benchmark.h>

#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/ns/Json.h"

namespace {

// A reply shaped like the exam service's question lists: about 1 MB of questions with Chinese
// and French text, option lists, analyses and nested sub-questions.
std::string examReply() {
    // Each question adds roughly a kilobyte. The loop stops after the first question that brings
    // the text to 1,000,000 bytes or more, so the finished reply runs slightly past that size.
    std::string text = R"({"errno":0,"errmsg":"","total":1800,"has_more":true,"questions":[)";
    int id = 100000;
    while (text.size() < 1'000'000) {
        // The opening text ends in '[', so the first question gets no comma. Every later question
        // follows the '}' that closed the one before it.
        if (text.back() == '}') text += ',';
        const int n = id++;
        std::string options;
        for (int o = 0; o < 4; ++o) {
            // The o ? "," : "" prefix separates items without leaving a trailing comma. The
            // question and both of its sub-questions reuse these same four options.
            options += fmt::format(R"({}"Réponse {} — option {} 选项")", o ? "," : "", n, o);
        }
        std::string subs;
        for (int s = 0; s < 2; ++s) {
            subs += fmt::format(
                R"({}{{"id":{},"type":1,"content":"Écoutez et choisissez la bonne réponse {}","score":2.5,"options":[{}],"answer_index":{}}})",
                s ? "," : "", n * 10 + s, s, options, s);
        }
        // Doubled braces are literal braces to fmt. answer_index cycles through 0 to 3 with n % 4,
        // and gid is n / 10, so ten consecutive ids share a gid: 100000 to 100009 all give 10000.
        text += fmt::format(
            R"({{"id":{},"gid":{},"url":"https://exam.example.net/q/{}?from=list&amp;v=2","type":2,"score":1.5,)"
            R"("is_collected":false,"created_at":1419926400,)"
            R"("content_data":{{"title":"Complétez la phrase : « Je ___ à Paris depuis trois ans. » 第{}题","option":[{}],)"
            R"("answer_index":{},"answer_analyzation":"Le présent avec « depuis » exprime une action qui dure encore. 这里用现在时表示持续的动作。",)"
            R"("audio":null,"image":"","difficulty":0.35,"tags":["grammaire","temps","niveau B1"]}},)"
            R"("sub_questions":[{}]}})",
            n, n / 10, n, n, options, n % 4, subs);
    }
    text += "]}";
    return text;
}

const std::string& reply() {
    static const std::string text = examReply();
    return text;
}

void ReadIntoValueTree(benchmark::State& state) {
    const std::string& text = reply();
    for (auto _ : state) {
        auto tree = ns::JSONSerialization::JSONObjectWithString(text);
        benchmark::DoNotOptimize(tree);
        if (!tree) state.SkipWithError("the reply did not parse");
    }
    // Bytes processed is the input size times the iterations, so the report reads as parse
    // throughput.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void NlohmannDomParse(benchmark::State& state) {
    const std::string& text = reply();
    for (auto _ : state) {
        auto tree = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(tree);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void WriteValueTree(benchmark::State& state) {
    // The tree is parsed once, outside the loop, so only serialization is timed.
    auto tree = ns::JSONSerialization::JSONObjectWithString(reply());
    for (auto _ : state) {
        auto text = ns::JSONSerialization::stringWithJSONObject(tree);
        benchmark::DoNotOptimize(text);
    }
    // The count uses the input reply's size rather than the written text's, which keeps this
    // throughput on the same scale as the two readers.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * reply().size()));
}

}  // namespace

BENCHMARK(ReadIntoValueTree)->Unit(benchmark::kMillisecond);
BENCHMARK(NlohmannDomParse)->Unit(benchmark::kMillisecond);
BENCHMARK(WriteValueTree)->Unit(benchmark::kMillisecond);
