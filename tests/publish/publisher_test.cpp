// The publisher's flow over a scripted transport: what reaches the library, in which order,
// while the broker is there, away and back, and at exit.
#include "publish/publisher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "publish/outbox.h"

namespace pelmar::publish {
namespace {

using std::chrono::milliseconds;

// Drives a Publisher by hand through its callbacks, with a transport that records messages instead
// of sending them and a log that keeps its lines. A test feeds samples and plays the broker by
// reporting connects, losses, problems and acknowledgements, then reads what was handed over and
// in which order. Nothing is acknowledged unless a test does it, so the number of messages in
// flight is under the test's control. Station 77 and the prefix "site" fix the topics that the
// helpers and checks look for.
class ScriptedTransport : public MqttTransport {
public:
    void Start(const std::string& id, const Message& lastWill) override {
        ++starts;
        clientId = id;
        will = lastWill;
    }
    bool Publish(const Message& message, int& id) override {
        if (!accepting) return false;
        id = ++lastId;
        handed.push_back(message);
        ids.push_back(id);
        return true;
    }
    int starts = 0;
    std::string clientId;
    // The message the broker is to publish if the client vanishes without a proper disconnect.
    Message will;
    // While false, Publish returns before recording anything or using up an id, like a library
    // refusing the message.
    bool accepting = true;
    int lastId = 0;
    std::vector<Message> handed;
    // Runs parallel to handed: the same index is the same message, so a test that clears one
    // clears both.
    std::vector<int> ids;
};

class RecordedLog : public PublishLog {
public:
    void Line(const std::string& line) override { lines.push_back(line); }
    std::vector<std::string> lines;
};

StationIdentity Identity() {
    StationIdentity identity;
    identity.kind = 3;
    identity.kindName = "KVELTA-3";
    identity.serial = 77;
    return identity;
}

history::Sample SampleOf(int mode, double value) {
    history::Sample sample;
    sample.mode = mode;
    sample.value = value;
    return sample;
}

// Subclasses pass their own options; the default argument lets plain TEST_F tests construct the
// fixture without any.
struct PublisherFixture : ::testing::Test {
    explicit PublisherFixture(PublisherOptions options = Options())
        : publisher(
              std::move(options),
              [this] {
                  ++identityReads;
                  return Identity();
              },
              transport, log) {}

    // Static because it runs as a default argument, and in subclasses before the base is
    // constructed, when there is no object to call it on.
    static PublisherOptions Options() {
        PublisherOptions options;
        options.prefix = "site";
        return options;
    }

    std::vector<std::string> Topics() const {
        std::vector<std::string> topics;
        for (const Message& m : transport.handed) topics.push_back(m.topic);
        return topics;
    }
    // The seq numbers of the state messages handed over, in order.
    std::vector<int> Sequence() const {
        std::vector<int> seqs;
        for (const Message& m : transport.handed) {
            if (m.topic != "site/77/state") continue;
            // The key with its quotes and colon is six characters, so this lands on the first
            // digit; stoi then stops at the comma, reading 42 from "seq":42,.
            const std::size_t at = m.payload.find("\"seq\":") + 6;
            seqs.push_back(std::stoi(m.payload.substr(at)));
        }
        return seqs;
    }
    void AckAll() {
        // Loops over a copy because an acknowledgement can make the publisher hand over another
        // message, which appends to ids and would invalidate the iterators. Messages handed over
        // during the loop stay unacknowledged.
        for (const int id : std::vector<int>(transport.ids)) publisher.OnDelivered(id);
    }

    ScriptedTransport transport;
    RecordedLog log;
    int identityReads = 0;
    // Declared last so that it is constructed after the transport, log and counter it uses, and
    // destroyed before them.
    Publisher publisher;
};

TEST_F(PublisherFixture, FirstSampleReadsTheIdentityOnceAndStartsWithOfflineAsTheWill) {
    // The transport cannot start earlier: its client id and the will's topic both contain the
    // serial, which is known only once the identity is read.
    EXPECT_EQ(transport.starts, 0);
    publisher.OnSample(SampleOf(1, 0.1));
    publisher.OnSample(SampleOf(1, 0.2));
    EXPECT_EQ(identityReads, 1);
    EXPECT_EQ(transport.starts, 1);
    EXPECT_EQ(transport.clientId, "pelmar-77") << "one session per station at the broker";
    EXPECT_EQ(transport.will.topic, "site/77/availability");
    EXPECT_EQ(transport.will.payload, "offline");
    EXPECT_TRUE(transport.will.retain);
    EXPECT_TRUE(transport.handed.empty()) << "nothing is handed over before a connection";
}

// Samples 1 and 2 arrive before the connection and wait; sample 3 arrives after it and goes
// straight out. Readings are not retained, unlike the availability and identity before them.
TEST_F(PublisherFixture, AtConnectRetainedAvailabilityAndIdentityGoFirstThenTheQueueInOrder) {
    publisher.OnSample(SampleOf(1, 0.1));
    publisher.OnSample(SampleOf(1, 0.2));
    publisher.OnConnected();
    publisher.OnSample(SampleOf(1, 0.3));
    const std::vector<std::string> expected = {"site/77/availability", "site/77/identity",
                                               "site/77/state", "site/77/state", "site/77/state"};
    EXPECT_EQ(Topics(), expected);
    EXPECT_EQ(transport.handed[0].payload, "online");
    EXPECT_TRUE(transport.handed[0].retain);
    EXPECT_TRUE(transport.handed[1].retain);
    EXPECT_FALSE(transport.handed[2].retain);
    EXPECT_EQ(Sequence(), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(log.lines.empty()) << "a first connection without trouble says nothing";
}

TEST_F(PublisherFixture, ReadingsOfAnOutageWaitAndFollowInOrderAfterTheReconnect) {
    publisher.OnSample(SampleOf(1, 0.1));
    publisher.OnConnected();
    // Settles reading 1, so only the ten readings of the outage are counted as waiting below.
    AckAll();
    publisher.OnConnectionLost();
    for (int i = 0; i < 10; ++i) publisher.OnSample(SampleOf(1, 0.1));
    EXPECT_EQ(Sequence(), (std::vector<int>{1}));
    EXPECT_EQ(publisher.Waiting(), 10U);
    publisher.OnConnected();
    EXPECT_EQ(Sequence(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    // The loss and the return together leave one line.
    ASSERT_EQ(log.lines.size(), 1U);
    EXPECT_NE(log.lines[0].find("again"), std::string::npos) << log.lines[0];
}

TEST_F(PublisherFixture, ALibraryThatRefusesAMessageLeavesItQueuedForTheNextConnect) {
    publisher.OnConnected();
    transport.accepting = false;
    publisher.OnSample(SampleOf(1, 0.1));
    EXPECT_EQ(Sequence(), std::vector<int>{});
    transport.accepting = true;
    publisher.OnConnectionLost();
    publisher.OnConnected();
    EXPECT_EQ(Sequence(), (std::vector<int>{1}));
}

// Of 40 readings 32 go out and 8 stay. One acknowledgement frees one place, so the 33rd goes and 7
// are left.
TEST_F(PublisherFixture, NoMoreThanTheWindowIsInFlightAndEachAckLetsOneMoreGo) {
    publisher.OnConnected();
    AckAll();
    // Forgets what the connect itself handed over, so the counts below start from zero.
    transport.handed.clear();
    transport.ids.clear();
    for (int i = 0; i < 40; ++i) publisher.OnSample(SampleOf(1, 0.1));
    EXPECT_EQ(transport.handed.size(), 32U);
    publisher.OnDelivered(transport.ids.front());
    EXPECT_EQ(transport.handed.size(), 33U);
    // Waiting counts messages in flight as well as those not yet handed over: 40 readings less the
    // one acknowledged is 39.
    EXPECT_EQ(publisher.Waiting(), 32U + 7U);
}

TEST_F(PublisherFixture, ProblemsAreSaidOncePerKindUntilAConnectionAndThenOnTheTopic) {
    publisher.OnSample(SampleOf(1, 0.1));
    publisher.OnProblem("the broker refused the user name or password");
    publisher.OnProblem("the broker refused the user name or password");
    publisher.OnProblem("the broker refused the user name or password");
    ASSERT_EQ(log.lines.size(), 1U);
    EXPECT_EQ(log.lines[0],
              "pelmar: mqtt: the broker refused the user name or password; trying again");
    publisher.OnProblem("cannot reach the broker: Connection refused");
    EXPECT_EQ(log.lines.size(), 2U);
    publisher.OnConnected();
    // The third line comes from the connection, which is reported because problems preceded it; an
    // untroubled first connection is silent.
    EXPECT_EQ(log.lines.size(), 3U);
    std::vector<std::string> diagnostics;
    for (const Message& m : transport.handed) {
        if (m.topic == "site/77/diagnostics") diagnostics.push_back(m.payload);
    }
    // Problems raised while offline are kept and reach the topic after the connect, without the
    // "pelmar: mqtt: " that the log lines carry.
    ASSERT_EQ(diagnostics.size(), 3U);
    EXPECT_EQ(diagnostics[0], "the broker refused the user name or password; trying again");
    publisher.OnConnectionLost();
    publisher.OnProblem("the broker refused the user name or password");
    EXPECT_EQ(log.lines.size(), 4U) << "the same problem after a success is new again";
}

// Comparing a problem only with the one before it would write all eight lines here, so everything
// said since the last connection has to be remembered.
TEST_F(PublisherFixture, TwoProblemsTakingTurnsAreEachSaidOnceUntilAConnection) {
    publisher.OnSample(SampleOf(1, 0.1));
    for (int attempt = 0; attempt < 8; ++attempt) {
        publisher.OnProblem(attempt % 2 == 0 ? "cannot reach b: Connection refused"
                                             : "b refused the connection: not authorised");
    }
    ASSERT_EQ(log.lines.size(), 2U);
    EXPECT_EQ(log.lines[0], "pelmar: mqtt: cannot reach b: Connection refused; trying again");
    EXPECT_EQ(log.lines[1], "pelmar: mqtt: b refused the connection: not authorised; trying again");
}

// Both kinds of line end fold to "; " before the comparison. Compared as received, the two texts
// would differ and be logged twice.
TEST_F(PublisherFixture, ALibraryMessageWithLineEndsIsOneLine) {
    publisher.OnSample(SampleOf(1, 0.1));
    publisher.OnProblem("TLS failed (OpenSSL Error[0]: error:0A000086\nError: Protocol error)");
    publisher.OnProblem("TLS failed (OpenSSL Error[0]: error:0A000086\r\nError: Protocol error)");
    ASSERT_EQ(log.lines.size(), 1U) << "the same problem, however its lines end";
    EXPECT_EQ(log.lines[0].find('\n'), std::string::npos) << log.lines[0];
    EXPECT_EQ(log.lines[0],
              "pelmar: mqtt: TLS failed (OpenSSL Error[0]: error:0A000086; Error: Protocol "
              "error); trying again");
}

struct SmallQueue : PublisherFixture {
    static PublisherOptions Four() {
        PublisherOptions options = Options();
        options.capacity = 4;
        return options;
    }
    SmallQueue() : PublisherFixture(Four()) {}
};

// Samples are numbered on arrival, not when sent, so after 1 to 6 are dropped the survivors keep 7
// to 10 and a subscriber can see the gap. The first line marks the start of dropping, the second
// gives the total at the connect.
TEST_F(SmallQueue, AFullQueueDropsTheOldestCountsThemAndSaysSoTwice) {
    for (int i = 0; i < 10; ++i) publisher.OnSample(SampleOf(1, 0.1));
    EXPECT_EQ(publisher.Dropped(), 6U);
    ASSERT_EQ(log.lines.size(), 1U) << "dropping is said once, when it starts";
    publisher.OnConnected();
    EXPECT_EQ(Sequence(), (std::vector<int>{7, 8, 9, 10}));
    ASSERT_EQ(log.lines.size(), 2U);
    EXPECT_NE(log.lines[1].find("6 readings were dropped"), std::string::npos) << log.lines[1];
}

// The default capacity is 60 * 60 = 3600. The 3601st push removes "0", which leaves "1" at the
// front.
TEST(OutboxCapacity, AnHourAtOneASecond) {
    Outbox outbox;
    for (int i = 0; i < 3601; ++i) outbox.Push(Message{"t", std::to_string(i), false});
    EXPECT_EQ(outbox.Size(), 3600U);
    EXPECT_EQ(outbox.Dropped(), 1U);
    EXPECT_EQ(outbox.Front().payload, "1");
}

struct WithDiscovery : PublisherFixture {
    static PublisherOptions Discovery() {
        PublisherOptions options = Options();
        options.discovery = true;
        return options;
    }
    WithDiscovery() : PublisherFixture(Discovery()) {}
};

TEST_F(WithDiscovery, ConfigsGoAtEachConnectAndNotWhenTheModeChanges) {
    publisher.OnSample(SampleOf(1, 0.1));
    publisher.OnConnected();
    auto configs = [this] {
        int n = 0;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test; its bool adds 0 or 1.
        for (const Message& m : transport.handed) n += m.topic.rfind("homeassistant/", 0) == 0;
        return n;
    };
    // Seven is one removal of a former sensor, five quantities and the alarm; the second connect
    // below sends them again, making 14.
    EXPECT_EQ(configs(), 7);
    publisher.OnSample(SampleOf(2, 5));
    publisher.OnSample(SampleOf(0, 2380));
    EXPECT_EQ(configs(), 7) << "every quantity has its entity: a new mode needs no new config";
    publisher.OnConnectionLost();
    publisher.OnConnected();
    EXPECT_EQ(configs(), 14);
}

// Six reports from two brokers give two lines, since each text names its own broker. The connect
// line then takes the address passed to OnConnected, not the whole list set before.
TEST_F(PublisherFixture, EachBrokerOfAListHasItsProblemSaidOnceAndTheOneThatAnsweredIsNamed) {
    publisher.SetBrokerName("mqtt://a:1883,b:1883/site");
    publisher.OnSample(SampleOf(1, 0.1));
    for (int round = 0; round < 3; ++round) {
        publisher.OnProblem("cannot reach mqtt://a:1883/site: Connection refused");
        publisher.OnProblem("cannot reach mqtt://b:1883/site: Connection refused");
    }
    ASSERT_EQ(log.lines.size(), 2U);
    publisher.OnConnected("mqtt://b:1883/site");
    ASSERT_EQ(log.lines.size(), 3U);
    EXPECT_EQ(log.lines[2], "pelmar: mqtt: publishing to mqtt://b:1883/site");
}

TEST_F(PublisherFixture, FinishWaitsForTheQueueThenSaysOfflineRetained) {
    publisher.OnSample(SampleOf(1, 0.1));
    publisher.OnConnected();
    // With the reading acknowledged the queue is already empty, so Finish can go on to "offline"
    // and only that message is left unanswered.
    AckAll();
    // Nothing acknowledges "offline" here: Finish gives up after its limit.
    EXPECT_FALSE(publisher.Finish(milliseconds(50), milliseconds(50)));
    EXPECT_EQ(transport.handed.back().topic, "site/77/availability");
    EXPECT_EQ(transport.handed.back().payload, "offline");
    EXPECT_TRUE(transport.handed.back().retain);
}

// Zero limits leave no time to wait, so success here means there was nothing to flush and no
// "offline" to send.
TEST_F(PublisherFixture, FinishWithoutAnySampleHasNothingToDo) {
    EXPECT_TRUE(publisher.Finish(milliseconds(0), milliseconds(0)));
    EXPECT_TRUE(transport.handed.empty());
}

TEST_F(PublisherFixture, FinishWhileTheBrokerIsAwayGivesUpAfterTheFlushLimit) {
    publisher.OnSample(SampleOf(1, 0.1));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(publisher.Finish(milliseconds(100), milliseconds(100)));
    // The bound is far above the two 100 ms limits so that a slow machine passes, yet a Finish
    // that waits for the broker without end would not.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // Without a connection not even "offline" is handed over.
    EXPECT_TRUE(transport.handed.empty());
}

}  // namespace
}  // namespace pelmar::publish
