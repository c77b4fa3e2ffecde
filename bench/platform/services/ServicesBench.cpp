// What the services cost on the main thread: saves and preferences are written synchronously there, so
// each must stay well inside a frame.
#include "fixtures/LoopbackServer.h"
#include "fixtures/TempFolder.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Crypto.h"
#include "platform/io/Files.h"
#include "platform/io/Json.h"
#include "platform/io/PreferenceStore.h"
#include "platform/net/HttpClient.h"

#include <benchmark/benchmark.h>

using namespace Torvane::Platform;

namespace {

struct Progress {
    int wins = 12;
    int losses = 7;
    std::string name = "player";
    std::vector<int> levels = std::vector<int>(100, 3);
    static void JsonFields(auto& self, auto& fields) {
        fields("wins", self.wins)("losses", self.losses)("name", self.name)("levels", self.levels);
    }
};

void AtomicWrite4K(benchmark::State& state) {
    Torvane::Testing::TempFolder folder;
    const std::string text(4096, 'x');
    for (auto _ : state) benchmark::DoNotOptimize(Files::WriteText(folder / "save.tvsave", text).Ok());
}
BENCHMARK(AtomicWrite4K)->Unit(benchmark::kMicrosecond);

void PreferenceSetInt(benchmark::State& state) {
    Torvane::Testing::TempFolder folder;
    PreferenceStore store(folder / "preferences.json");
    for (int i = 0; i < 20; ++i) (void)store.SetInt("key_" + std::to_string(i), i);
    int value = 0;
    for (auto _ : state) benchmark::DoNotOptimize(store.SetInt("AI_Level", ++value % 10).Ok());
}
BENCHMARK(PreferenceSetInt)->Unit(benchmark::kMicrosecond);

void JsonWriteAndOverlay(benchmark::State& state) {
    Progress progress;
    for (auto _ : state) {
        const std::string text = Json::WriteText(progress);
        Progress loaded;
        benchmark::DoNotOptimize(Json::OverlayText(text, loaded, "[Bench]").Ok());
    }
}
BENCHMARK(JsonWriteAndOverlay)->Unit(benchmark::kMicrosecond);

// The save-file scheme: key from PBKDF2 (1000 rounds), AES-256-CBC over 4 KB of JSON, Base64.
void EncryptSave4K(benchmark::State& state) {
    const std::string pass(64, 'p');
    const std::string json(4096, 'j');
    for (auto _ : state) {
        const auto salt = Crypto::Md5(AsBytes(pass));
        const Bytes key = Crypto::Pbkdf2HmacSha1(AsBytes(pass), salt, 1000, 32).Value();
        const Bytes iv = Crypto::RandomBytes(16).Value();
        Bytes data = iv;
        const Bytes cipher = Crypto::EncryptAes256Cbc(key, iv, AsBytes(json)).Value();
        data.insert(data.end(), cipher.begin(), cipher.end());
        benchmark::DoNotOptimize(Base64::Encode(data));
    }
}
BENCHMARK(EncryptSave4K)->Unit(benchmark::kMicrosecond);

// The per-frame cost of the HTTP pump, idle and with requests waiting on a server that does not answer.
void HttpPump(benchmark::State& state) {
    Torvane::Testing::LoopbackServer server;
    server.Script("/hang", Torvane::Testing::ScriptedReply::Hang());
    HttpClient client;
    for (int i = 0; i < state.range(0); ++i) client.Send(HttpRequest::Get(server.Url("/hang")), {});
    for (int i = 0; i < 100; ++i) client.Pump();
    for (auto _ : state) client.Pump();
}
BENCHMARK(HttpPump)->Arg(0)->Arg(10)->Unit(benchmark::kMicrosecond);

// One request from send to delivery against the loopback server, pumping as fast as possible.
void LoopbackRoundTrip(benchmark::State& state) {
    Torvane::Testing::LoopbackServer server;
    server.Script("/ping", Torvane::Testing::ScriptedReply::Answer(200, "{}"));
    HttpClient client;
    for (auto _ : state) {
        bool done = false;
        client.Send(HttpRequest::Get(server.Url("/ping")), [&](const HttpResponse&) { done = true; });
        while (!done) client.Pump();
    }
}
BENCHMARK(LoopbackRoundTrip)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
