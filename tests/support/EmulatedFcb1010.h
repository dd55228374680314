#pragma once
// An FCB1010 on the virtual MIDI network: a source (what the pedalboard sends) and a
// destination (what reaches it), added to the network when it is made.
//
// It answers the three requests from any device byte: identify with a chosen 9-byte reply
// (or not at all), dump with a 2352-byte dump of its own memory cut into chunks, and
// current preset with its bank and button. Replies use its own device byte. It reassembles
// whatever is sent to it, however the sends cut it, and records every request and every
// dump it receives. Replies wait in a queue until flush(), or go out at once in
// Delivery::Immediate (then they reach the program from inside its own send).
//
// Must not outlive the network; detaches from it when destroyed.

#include "device/DumpCodec.h"
#include "device/FcbProtocol.h"
#include "platform/VirtualMidiService.h"

#include <algorithm>
#include <array>
#include <deque>
#include <optional>
#include <vector>

class EmulatedFcb1010 {
public:
    struct Setup {
        QString sourceName = QStringLiteral("FCB1010 Out");      // the pedalboard's MIDI OUT
        QString destinationName = QStringLiteral("FCB1010 In");  // its MIDI IN
        std::optional<QString> model = QStringLiteral("Emulated FCB1010");
    };
    enum class Delivery { Queued, Immediate };
    enum class DumpPackets { OneList, ListPerChunk };
    struct ReceivedRequest {
        FcbProtocol::Request request;
        std::uint8_t deviceByte;
    };
    using Reply = std::array<std::uint8_t, FcbProtocol::kReplySize>;

    explicit EmulatedFcb1010(VirtualMidiService& network);
    EmulatedFcb1010(VirtualMidiService& network, const Setup& setup);
    ~EmulatedFcb1010();
    EmulatedFcb1010(const EmulatedFcb1010&) = delete;
    EmulatedFcb1010& operator=(const EmulatedFcb1010&) = delete;

    MidiEndpointRef source() const { return m_source; }
    MidiEndpointRef destination() const { return m_destination; }

    // F0 00 20 32 dd 0C hi lo F7 with the device's own device byte.
    Reply replyWithCode(std::uint16_t code) const;
    // What identify gets: firmware 2.5.1E unless set; std::nullopt stays silent.
    void setIdentifyReply(std::optional<Reply> reply) { m_identifyReply = reply; }
    void setFirmware(std::uint16_t code) { m_identifyReply = replyWithCode(code); }
    void setAnswersDumpRequest(bool answers) { m_answersDump = answers; }
    void setAnswersPresetRequest(bool answers) { m_answersPreset = answers; }
    void setDeviceByte(std::uint8_t deviceByte) { m_deviceByte = deviceByte; }
    std::uint8_t deviceByte() const { return m_deviceByte; }

    // Its memory, sent as its dump.
    std::array<std::uint8_t, 1600>& presets() { return m_presets; }
    std::array<std::uint8_t, 10>& channels() { return m_channels; }
    std::array<std::uint8_t, 22>& switches() { return m_switches; }
    // A memory made from `seed`: presets of every value, a channel for each kind, switch 1 latching.
    void fillMemory(unsigned seed);
    DumpCodec::Dump dump() const;
    // Its whole memory as a recorded dump, sent byte for byte as it is (fillers and all);
    // the presets, channels and switches above then no longer apply.
    void loadDump(const DumpCodec::Dump& recorded) { m_recorded = recorded; }
    void setCurrentPreset(int bank, int button);

    void setDumpChunkSize(int bytes) { m_chunkSize = bytes > 0 ? bytes : 1; }
    void setDumpPackets(DumpPackets packets) { m_dumpPackets = packets; }
    void setDelivery(Delivery delivery) { m_delivery = delivery; }

    // An unrequested dump, as when the user sends it from the pedalboard.
    void pushDump();
    // Sends any packet list from its source, through the same queue as the replies.
    void sendFromPedal(MidiPacketList list);
    // Delivers the queued lists in order, also those queued meanwhile; returns how many went.
    int flush();
    int pending() const { return static_cast<int>(m_queue.size()); }

    const std::vector<ReceivedRequest>& requests() const { return m_requests; }
    int requestCount(FcbProtocol::Request request) const
    {
        return static_cast<int>(std::count_if(m_requests.begin(), m_requests.end(),
                                              [request](const ReceivedRequest& r) { return r.request == request; }));
    }
    const std::vector<QByteArray>& receivedDumps() const { return m_dumps; }
    // Complete SysEx messages it took for neither a request nor a dump.
    const std::vector<QByteArray>& otherMessages() const { return m_other; }
    void clearRecords();

private:
    void receive(const QByteArray& bytes);
    void handle(const QByteArray& message);
    void answer(FcbProtocol::Request request);
    void out(MidiPacketList list);

    VirtualMidiService& m_network;
    MidiEndpointRef m_source = 0;
    MidiEndpointRef m_destination = 0;
    std::optional<Reply> m_identifyReply;
    bool m_answersDump = true;
    bool m_answersPreset = true;
    std::uint8_t m_deviceByte = 0x01;
    std::array<std::uint8_t, 1600> m_presets{};
    std::array<std::uint8_t, 10> m_channels{};
    std::array<std::uint8_t, 22> m_switches{};
    std::optional<DumpCodec::Dump> m_recorded;
    int m_bank = 0;
    int m_button = 0;
    int m_chunkSize = 256;
    DumpPackets m_dumpPackets = DumpPackets::OneList;
    Delivery m_delivery = Delivery::Queued;
    std::deque<MidiPacketList> m_queue;
    QByteArray m_incoming; // a message begun by an earlier send
    bool m_collecting = false;
    std::vector<ReceivedRequest> m_requests;
    std::vector<QByteArray> m_dumps;
    std::vector<QByteArray> m_other;
};
