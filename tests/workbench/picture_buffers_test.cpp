// The memory the preview keeps from picture to picture: taken again only once the display has
// let go of it, never while the display may still draw it.
#include "workbench/core/picture_buffers.h"

#include <gtest/gtest.h>

#include "engine/alloc_or_warn.h"
#include "tests/engine/shown_failure.h"
#include "tests/support/recording_message_sink.h"

namespace {

using workbench::DisplayPicture;
using workbench::PictureBuffers;

// The picture taken, or nullptr when it could not be had.
std::shared_ptr<DisplayPicture> Taken(PictureBuffers& buffers, std::uint32_t width, std::uint32_t height) {
    engine::Expected<std::shared_ptr<DisplayPicture>> picture = buffers.Take(width, height);
    return picture ? std::move(*picture) : nullptr;
}

TEST(PictureBuffers, AReleasedPictureIsTakenAgainOnlyOnceTheDisplayHasLetGo) {
    PictureBuffers buffers;
    std::shared_ptr<DisplayPicture> first = Taken(buffers, 64, 32);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->bgra.size(), 64u * 32 * 4);
    const std::uint8_t* firstBytes = first->bgra.data();
    std::shared_ptr<const DisplayPicture> shown = first;  // the display draws it
    buffers.Release(std::move(first));

    std::shared_ptr<DisplayPicture> second = Taken(buffers, 64, 32);
    ASSERT_TRUE(second);
    EXPECT_NE(second->bgra.data(), firstBytes) << "the display still draws the first picture";
    shown = second;  // the display moves on to the second
    buffers.Release(std::move(second));

    // A smaller picture takes the first memory; the second is still drawn.
    const std::shared_ptr<DisplayPicture> third = Taken(buffers, 16, 16);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->bgra.data(), firstBytes);
    EXPECT_EQ(third->width, 16u);
    EXPECT_EQ(third->height, 16u);
    EXPECT_EQ(third->bgra.size(), 16u * 16 * 4);
}

TEST(PictureBuffers, NewMemoryThatCannotBeHadGivesTheAllocationBoxAndNoPicture) {
    testsupport::RecordingMessageSink sink;
    PictureBuffers buffers;
    engine::SetAllocationLimitForTests(1024);
    EXPECT_FALSE(testsupport::Shown(buffers.Take(64, 64)));
    engine::SetAllocationLimitForTests(std::nullopt);
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].text, engine::AllocFailureText(64 * 64 * 4));
}

}  // namespace
