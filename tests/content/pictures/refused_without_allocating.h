#pragma once
// Files a reader must refuse before it allocates the size they declare: each gives no picture,
// the refused format's name it is expected to give (empty for none) and no allocation failure,
// while any request above 1 MiB fails as if memory ran out.
#include <gtest/gtest.h>

#include <optional>
#include <span>

#include "content/pictures/picture_files.h"
#include "engine/alloc_or_warn.h"
#include "tests/fixtures/picture_builder.h"
#include "tests/support/recording_message_sink.h"

namespace testsupport {

struct RefusedPictureCase {
    const char* name;
    fixtures::Bytes file;
    const char* refusedFormat;
};

template <class Decode>
void ExpectRefusedWithoutAllocating(std::span<const RefusedPictureCase> cases, Decode decode) {
    RecordingMessageSink sink;
    engine::SetAllocationLimitForTests(1 << 20);
    for (const RefusedPictureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const content::PictureLoad load = decode(c.file);
        EXPECT_FALSE(load.picture);
        EXPECT_EQ(load.refusedFormat, c.refusedFormat);
        EXPECT_FALSE(load.failure);
    }
    engine::SetAllocationLimitForTests(std::nullopt);
    EXPECT_TRUE(sink.shown.empty());
}

}  // namespace testsupport
