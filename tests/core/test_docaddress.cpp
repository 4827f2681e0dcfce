/*
 * Tests packing a document number and part into one address, printing it as a context string, and
 * converting and scrolling back through a viewer. MakeDocAddress and DocContextString raise error
 * 6 for document numbers outside 20 signed bits. A viewer fixture over a small base checks
 * AddressFromContextString against the viewer's own conversion and its error for absent places. It
 * also checks when ScrollViewerToAddress moves the pane and resets Option18.
 */
#include "core/docaddress.h"
#include "host/error.h"
#include "outside/test_textengine_base.h"
#include "outside/textengine/medview.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

// Returns the number of a host::Error thrown by f, or nullopt when f returns normally; any other
// exception passes through.
std::optional<qint32> errorNumberOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const host::Error& e) {
        return e.number();
    }
    return std::nullopt;
}

} // namespace

TEST(DocAddress, AddressesAndTheirContextStrings) {
    // The address is doc times 4096 plus the part's lower 12 bits. For example, 10 and 3 give
    // 40963, which is 0xA003, and 0 and -1 give 4095. Negative results print in two's complement,
    // so -4096 prints as 0xFFFFF000.
    const struct {
        qint32 doc, part, address;
        const char* context;
    } cases[] = {
        {1, 0, 4096, "0x00001000"},
        {2, 0x1005, 8197, "0x00002005"}, // only the lower 12 bits of the part count
        {10, 3, 0xA003, "0x0000A003"},
        {10, 256, 0xA100, "0x0000A100"},
        {524287, 4095, 2147483647, "0x7FFFFFFF"},
        {-1, 0, -4096, "0xFFFFF000"},
        {-524288, 0, -2147483647 - 1, "0x80000000"},
        {0, -1, 4095, "0x00000FFF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MakeDocAddress(c.doc, c.part), c.address) << c.doc << " " << c.part;
        EXPECT_EQ(DocContextString(c.doc, c.part), QLatin1String(c.context));
    }
    EXPECT_EQ(ContextStringFromAddress(4096), "0x00001000");
    EXPECT_EQ(ContextStringFromAddress(-1), "0xFFFFFFFF");
    EXPECT_EQ(ContextStringFromAddress(0), "0x00000000");
}

TEST(DocAddress, AnOverflowingDocumentNumberRaisesError6) {
    // 524288 and -524289 are one past each end of the range -524288 to 524287.
    for (qint32 doc : {524288, -524289, 2147483647, -2147483647 - 1}) {
        EXPECT_EQ(errorNumberOf([doc] { MakeDocAddress(doc, 0); }), std::optional<qint32>(6))
            << doc;
        EXPECT_EQ(errorNumberOf([doc] { DocContextString(doc, 0); }), std::optional<qint32>(6));
    }
}

class DocAddressViewer : public ::testing::Test {
protected:
    // Loading the title needs a shown viewer, and the assertion stops the test early if no title
    // path was set.
    void SetUp() override {
        view.resize(400, 300);
        view.show();
        view.setTitlePath(base.path());
        ASSERT_FALSE(view.TitlePath().isEmpty());
    }
    textengine_test::SmallBase base;
    outside::Medview view;
};

TEST_F(DocAddressViewer, AddressFromContextStringRaises29048ForAPlaceTheTitleLacks) {
    EXPECT_EQ(AddressFromContextString(view.TitleHandle(), "0x0000A003"),
              outside::vaMVConvertContextString(view.TitleHandle(), "0x0000A003"));
    // Part 0x101 of document 10 exists, so a non-negative address comes back.
    EXPECT_GE(AddressFromContextString(view.TitleHandle(), DocContextString(10, 0x101)), 0);
    // The summary probe stops at the first missing entry.
    try {
        // Part 0x105 is absent, so an error is raised whose description names the context string.
        AddressFromContextString(view.TitleHandle(), DocContextString(10, 0x105));
        FAIL() << "no error";
    } catch (const host::Error& e) {
        EXPECT_EQ(e.number(), kErrBadContextString);
        EXPECT_EQ(e.description(), "Context String invalide : 0x0000A105");
    }
}

TEST_F(DocAddressViewer, ScrollsToAPlaceAndLeavesTheViewerAloneForAMissingOne) {
    view.ShowContext("0x0000A000");
    view.ScrollTo(0, 0);
    view.setOption18(5);
    // A successful scroll resets Option18 to 0 and puts the pane's top at the address for
    // "0x0000A003".
    ScrollViewerToAddress(&view, MakeDocAddress(10, 3), true);
    EXPECT_EQ(view.Option18(), 0);
    const qint32 y = view.ScrollY();
    EXPECT_GT(y, 0);
    qint32 top = 0, a = 0, b = 0;
    outside::MVGetAddress(view.ScrollingPane(), top, a, b);
    EXPECT_EQ(top, outside::vaMVConvertContextString(view.TitleHandle(), "0x0000A003"));

    // Right after a successful scroll, a place the title lacks changes nothing.
    view.setOption18(5);
    // Neither an absent part nor an unknown document changes the scroll position or Option18.
    ScrollViewerToAddress(&view, MakeDocAddress(10, 0x0F0), true);
    ScrollViewerToAddress(&view, MakeDocAddress(999, 0), false);
    EXPECT_EQ(view.ScrollY(), y);
    EXPECT_EQ(view.Option18(), 5);

    // A place of another topic (the summary) is not in the shown pane: no scroll, 18 kept.
    ScrollViewerToAddress(&view, MakeDocAddress(10, 0x101), false);
    EXPECT_EQ(view.ScrollY(), y);
    EXPECT_EQ(view.Option18(), 5);
}
