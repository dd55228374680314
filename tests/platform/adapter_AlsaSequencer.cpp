// The adapter over alsa-lib, with the library's calls caught at link time (--wrap), so what it
// asks of the library is seen without a sequencer on the machine.

#include "platform/AlsaSequencer.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace {
std::vector<std::pair<std::string, std::size_t>> calls;
int handle = 0; // stands for the library's sequencer; never read
int openStreams = -1;
int openMode = -1;
int subscriptionAnswer = 0;
std::array<int, 4> subscriptionAsked{}; // sender client and port, destination client and port

std::int64_t steadyMicros()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

extern "C" {
int __wrap_snd_seq_open(snd_seq_t** seq, const char*, int streams, int mode)
{
    calls.emplace_back("open", 0);
    openStreams = streams;
    openMode = mode;
    *seq = reinterpret_cast<snd_seq_t*>(&handle);
    return 0;
}
int __wrap_snd_seq_close(snd_seq_t*)
{
    calls.emplace_back("close", 0);
    return 0;
}
int __wrap_snd_seq_set_client_pool_input(snd_seq_t*, std::size_t cells)
{
    calls.emplace_back("input pool", cells);
    return 0;
}
int __wrap_snd_seq_set_client_pool_output(snd_seq_t*, std::size_t cells)
{
    calls.emplace_back("output pool", cells);
    return 0;
}
int __wrap_snd_seq_client_id(snd_seq_t*) { return 129; }
int __wrap_snd_seq_get_port_subscription(snd_seq_t*, snd_seq_port_subscribe_t* subs)
{
    const snd_seq_addr_t* sender = snd_seq_port_subscribe_get_sender(subs);
    const snd_seq_addr_t* dest = snd_seq_port_subscribe_get_dest(subs);
    subscriptionAsked = {sender->client, sender->port, dest->client, dest->port};
    return subscriptionAnswer;
}
}

TEST(AlsaSequencerAdapter, ItEnlargesTheInputPoolNotTheOutputPool)
{
    calls.clear();
    int error = -1;
    std::unique_ptr<AlsaSequencer> seq = AlsaSequencer::open(error);
    ASSERT_NE(seq, nullptr);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(seq->setInputPool(2000), 0);
    seq.reset();
    const std::vector<std::pair<std::string, std::size_t>> expected{{"open", 0}, {"input pool", 2000}, {"close", 0}};
    EXPECT_EQ(calls, expected);
}

TEST(AlsaSequencerAdapter, ItOpensBothWaysWithoutBlockingAndCountsTimeInMicroseconds)
{
    int error = -1;
    std::unique_ptr<AlsaSequencer> seq = AlsaSequencer::open(error);
    ASSERT_NE(seq, nullptr);
    // Reading at the notifier's signal and handing output over must never stall the event loop.
    EXPECT_EQ(openStreams, SND_SEQ_OPEN_DUPLEX);
    EXPECT_EQ(openMode, SND_SEQ_NONBLOCK);
    // The pacing counts 320 of these a byte: another unit makes a send crawl or flood the interface.
    const std::int64_t before = steadyMicros();
    const std::int64_t now = seq->nowMicros();
    const std::int64_t after = steadyMicros();
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

TEST(AlsaSequencerAdapter, AnOutputSubscriptionIsGoneOnlyWhenTheKernelFindsNone)
{
    int error = -1;
    std::unique_ptr<AlsaSequencer> seq = AlsaSequencer::open(error);
    ASSERT_NE(seq, nullptr);
    // A failure for any other reason must not make the service count a departure.
    for (const auto& [answer, stands] : {std::pair{0, true}, std::pair{-ENOENT, false}, std::pair{-EINVAL, true}}) {
        subscriptionAsked = {};
        subscriptionAnswer = answer;
        EXPECT_EQ(seq->subscribedTo(1, 20, 0), stands) << "the library answered " << answer;
        EXPECT_EQ(subscriptionAsked, (std::array<int, 4>{129, 1, 20, 0})) << "asked about another subscription";
    }
}
