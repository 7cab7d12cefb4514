#pragma once
// The request layer of the protocol: how a request is cut into packets, what each packet's
// header carries, which reply bytes are taken and where they go, for every transfer class and
// the special receive transfers. It moves no bytes itself: each packet goes through an
// exchanger (the link's attempts over its transport), so the whole layer is testable without I/O.
// [worker]
#include "linkcomm/AttemptPolicy.h"
#include "linkcomm/Frame.h"
#include "linkcomm/LinkcommApi.h"
#include "linkcomm/ProtocolCodes.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace qvr {

// A request as the caller hands it over. The buffers belong to the caller and must stay alive
// and untouched until the request has ended.
struct LinkRequest {
    uint8_t code = 0;
    bool multiPacket = false;
    const uint8_t* data = nullptr;
    uint32_t length = 0;
    uint8_t* destination = nullptr; // may be null: reply data are then not copied
    uint32_t capacity = 0; // 0 = unlimited (except for the tag, line-graph and FIFO transfers)
    uint32_t* received = nullptr; // may be null
};

// Link state that transfers read and write beyond their request.
struct TransferContext {
    uint8_t continuationSequence = 0; // kept between the calls of a multi-call transfer
    uint8_t continuationFlags = 0;
    int32_t plcNumber = 1;
    uint16_t screenId = 0;
    uint16_t alarmHistCount = 0;
    std::atomic<int32_t> amountSent {0}; // read by the UI thread while a request runs
};

class LINKCOMM_API IExchanger {
public:
    virtual ~IExchanger() = default;
    // Sends one request frame around `length` data bytes and waits for its reply, attempting as
    // the policy says. On status 0 `reply` points to the reply frame (valid until the next call).
    virtual uint32_t exchange(uint8_t code, const uint8_t* data, std::size_t length, AttemptPolicy policy,
        bool replyMustCarryData, const Frame*& reply)
        = 0;
};

class LINKCOMM_API TransferEngine {
public:
    TransferEngine(IExchanger& exchanger, TransferContext& context)
        : m_exchanger(exchanger)
        , m_context(context)
    {
    }

    // Runs a request of any code but the raw-frame codes 0x02/0x11; 28 for a code outside the
    // protocol (nothing is sent then).
    uint32_t run(const LinkRequest& request);

    uint32_t SendAndReceiveData(const LinkRequest& request, TransferClass transferClass);
    uint32_t ReceiveAlarmHistoryAndCount(const LinkRequest& request);
    uint32_t receiveTagData(const LinkRequest& request);
    uint32_t receiveLineGraph(const LinkRequest& request);
    uint32_t receiveFifoTable(const LinkRequest& request);

private:
    // Shared by the tag, line-graph and FIFO transfers: a packet loop whose reply handling
    // differs. The handler returns a status (0 to go on).
    template<typename Handler>
    uint32_t packetReceiveLoop(const LinkRequest& request, std::size_t dataLength, Handler handle);
    // Fills the packet's data area; returns its length.
    std::size_t buildPacket(const LinkRequest& request, TransferClass transferClass, uint8_t sequence,
        uint8_t flags, uint32_t sent, std::size_t chunk);
    // Takes the data of a class 0, 2 or 3 reply; sets `last` when the reply says so.
    uint32_t takeReply(
        const LinkRequest& request, TransferClass transferClass, const Frame& reply, bool& last);
    void startTaking(const LinkRequest& request);
    // Appends reply bytes at the destination, counting them against the capacity.
    uint32_t takeBytes(
        const LinkRequest& request, const uint8_t* from, std::size_t count, bool capacityZeroIsLimit);

    IExchanger& m_exchanger;
    TransferContext& m_context;
    uint8_t m_requestData[frame::kMaxFrameBytes] {};
    uint32_t m_received = 0;
    uint8_t* m_cursor = nullptr;
};

} // namespace qvr
