// A print job crosses to the print module as plain data: the project comes back whole on the
// module's side, a request the module cannot take is refused with a reason, and the reason fits
// the caller's buffer.
#include "document/PrintoutRequest.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace qvr;

// Messages are added out of number order (3, 1, 200) and a group and a description are set, so the
// round trip below has order, network and header data to carry.
void fillSample(CQVRProApp& app)
{
    app.SetFileName("plant.qvr");
    for (uint16_t n : {3, 1, 200}) {
        CMessage m;
        m.SetNumber(n);
        m.SetText("PUMP " + std::to_string(n) + "\xFF");
        app.GetMessages().Add(m);
    }
    app.GetNetwork().AddGroup(CGroup(2, "PRESS", "hall B"));
    app.GetHeader().SetDescription("notes");
}

// The kind is preset to Messages, so reading back Network proves readPrintoutRequest overwrote it.
// The messages are then compared index by index with the original project's.
TEST(PrintoutRequest, TheProjectComesBackWholeOnTheModulesSide)
{
    CQVRProApp app;
    fillSample(app);
    PrintoutJob job;
    std::string error;
    ASSERT_TRUE(job.prepare(app, PrintoutKind::Network, "/tmp/out.pdf", error)) << error;
    EXPECT_EQ(job.request().size, sizeof(QvrPrintoutRequest));
    EXPECT_STREQ(job.request().pdfPath, "/tmp/out.pdf");

    CQVRProApp read;
    PrintoutKind kind = PrintoutKind::Messages;
    ASSERT_TRUE(readPrintoutRequest(job.request(), read, kind, error)) << error;
    EXPECT_EQ(kind, PrintoutKind::Network);
    EXPECT_EQ(read.GetFileName(), "plant.qvr");
    EXPECT_EQ(read.GetHeader().GetDescription(), "notes");
    EXPECT_EQ(read.GetNetwork(), app.GetNetwork());
    ASSERT_EQ(read.GetMessages().GetCount(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(*read.GetMessages().GetAt(i), *app.GetMessages().GetAt(i)) << i;
}

// Each case spoils one field of a prepared request, and the refusal text must contain that case's
// reason: a size below the struct's, kind 7, a null project pointer, or a project size cut to 40
// bytes.
TEST(PrintoutRequest, RequestsTheModuleCannotTakeAreRefused)
{
    CQVRProApp app;
    fillSample(app);
    PrintoutJob job;
    std::string error;
    ASSERT_TRUE(job.prepare(app, PrintoutKind::Messages, "/tmp/out.pdf", error));
    struct Case {
        const char* name;
        void (*spoil)(QvrPrintoutRequest&);
        const char* reason;
    };
    const Case cases[] = {
        {"an older, smaller request", [](QvrPrintoutRequest& r) { r.size = 8; }, "older contract"},
        {"an unknown printout", [](QvrPrintoutRequest& r) { r.kind = 7; },
            "no printout this module knows (7)"},
        {"no project", [](QvrPrintoutRequest& r) { r.projectFile = nullptr; }, "carries no project"},
        {"a cut project file", [](QvrPrintoutRequest& r) { r.projectFileSize = 40; },
            "could not read the project"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so one spoiled field never carries over into the next case.
        QvrPrintoutRequest request = job.request();
        c.spoil(request);
        CQVRProApp read;
        PrintoutKind kind = PrintoutKind::Messages;
        std::string why;
        EXPECT_FALSE(readPrintoutRequest(request, read, kind, why));
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

// The buffer is prefilled with 'x' so a missing terminator would show. With capacity 6, "disk
// full" keeps five characters plus the terminator, giving "disk ", while "no" fits whole. Capacity
// 0 leaves the earlier text untouched.
TEST(PrintoutRequest, TheReasonIsCutToTheCallersBuffer)
{
    char buffer[6];
    std::memset(buffer, 'x', sizeof buffer);
    QvrPrintoutRequest request {};
    request.error = buffer;
    request.errorCapacity = sizeof buffer;
    reportPrintoutError(request, "disk full");
    EXPECT_STREQ(buffer, "disk ");
    reportPrintoutError(request, "no");
    EXPECT_STREQ(buffer, "no");
    request.errorCapacity = 0; // nowhere to write: nothing written
    reportPrintoutError(request, "ignored");
    EXPECT_STREQ(buffer, "no");
}

} // namespace
