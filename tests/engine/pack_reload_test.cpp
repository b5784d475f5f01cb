// A pack rebuilt in place or saved must load again with the same frames, sounds and models:
// table packs with bytes behind their members, and random packs with spare bytes behind
// their table packs.
#include <gtest/gtest.h>

#include <random>

#include "engine/byte_reader.h"
#include "tests/engine/pack_test_support.h"
#include "tests/fixtures/pack_builders.h"
#include "tests/fixtures/random_packs.h"

namespace {

using engine::PackLocator;
using fixtures::Bytes;
using fixtures::PatternBytes;

// Each listed frame, sound and model as its list, path, kind and bytes.
std::vector<std::string> Listed(engine::CPackTree& tree) {
    // Each resource gives one line: its label, its path, then either "unresolved" or its shape and
    // bytes. Because a locator that does not resolve still gives a line, comparing the lists shows
    // which path went missing.
    std::vector<std::string> out;
    // The fixed order frame, sound, model keeps two listings of the same tree comparable entry by
    // entry.
    const std::pair<const char*, const std::vector<PackLocator>*> lists[] = {
        {"frame", &tree.frames}, {"sound", &tree.sounds}, {"model", &tree.models}};
    for (const auto& [name, list] : lists) {
        const std::vector<std::string> paths = packtest::Paths(*list);
        for (std::size_t i = 0; i < list->size(); ++i) {
            const engine::PackNode* node = tree.Resolve((*list)[i]);
            if (node == nullptr) {
                out.push_back(std::string(name) + " " + paths[i] + " unresolved");
                continue;
            }
            // Only the first size bytes are compared, or fewer if the data vector is shorter, so
            // anything in data past size does not count.
            const auto bytes =
                std::span(node->data).first(std::min<std::size_t>(node->size, node->data.size()));
            out.push_back(std::string(name) + " " + paths[i] + " " + packtest::Shape(*node) + " " +
                          std::string(bytes.begin(), bytes.end()));
        }
    }
    return out;
}

struct PackReloadTest : packtest::PackFixture {
    // Loads `entry`, then checks that its in-place rebuild and its saved file both load with
    // the same listed resources.
    void ExpectSameAfterRebuildAndSave(const Bytes& entry, bool bigEndian) {
        ASSERT_TRUE(Load(entry, bigEndian));
        // The listing and the shape are taken before the rebuild, because each Load replaces the
        // whole tree.
        const std::vector<std::string> before = Listed(tree);
        const std::string shape = packtest::Shape(tree.root);
        ASSERT_TRUE(tree.RebuildNode(tree.root));
        // The rebuilt bytes are copied out of the root first, since the next Load refills the
        // tree.
        const Bytes rebuilt = tree.root.data;
        ASSERT_TRUE(Load(rebuilt, bigEndian));
        EXPECT_EQ(Listed(tree), before) << "rebuilt in place from " << shape;
        EXPECT_EQ(packtest::Shape(tree.root), shape);

        // The original entry is loaded again, so the save starts from the tree as loaded rather
        // than from the rebuilt one.
        ASSERT_TRUE(Load(entry, bigEndian));
        const Bytes saved = SaveAndRead();
        ASSERT_TRUE(Load(saved, bigEndian));
        EXPECT_EQ(Listed(tree), before) << "saved from " << shape;
        EXPECT_EQ(packtest::Shape(tree.root), shape);
    }
};

// The seed makes members' bytes differ, so swapped members would show up in the listing.
Bytes Sound(std::uint32_t seed, std::size_t size = 40) {
    return fixtures::BuildZsnd(PatternBytes(size, seed));
}

// first is taken by value, so the caller's bytes are never changed.
Bytes Joined(Bytes first, const Bytes& second) {
    fixtures::AppendBytes(first, second);
    return first;
}

// A table pack of a sound and an empty member whose offset points at the pack's very end,
// with spare bytes between them.
Bytes EmptyLastMemberAtTheEnd(bool bigEndian) {
    // Six spare bytes follow the two members.
    Bytes pack = Joined(fixtures::BuildTablePack({Sound(1), Bytes{}}, bigEndian), PatternBytes(6, 9));
    Bytes offset;
    // The size is taken after the spare bytes are joined, so the offset points past them. It is
    // encoded in the pack's own byte order before it is copied over bytes 12 to 15.
    fixtures::AppendU32(offset, static_cast<std::uint32_t>(pack.size()), bigEndian);
    std::copy(offset.begin(), offset.end(), pack.begin() + 12);
    return pack;
}

TEST_F(PackReloadTest, TablePacksWithBytesBehindTheirMembersKeepTheirSoundsOnRebuildAndSave) {
    struct Case {
        const char* name;
        Bytes (*build)(bool bigEndian);
    };
    // The cases cover spare bytes after one member, a single spare byte, an empty last member
    // before spare bytes or at the very end, an empty first member, and two such packs inside a
    // link.
    const Case cases[] = {
        {"one member and spare bytes",
         [](bool b) { return Joined(fixtures::BuildTablePack({Sound(1)}, b), PatternBytes(5, 2)); }},
        {"one member and one spare byte",
         [](bool b) { return Joined(fixtures::BuildTablePack({Sound(1)}, b), Bytes{0}); }},
        {"last member empty, spare bytes behind",
         [](bool b) {
             return Joined(fixtures::BuildTablePack({Sound(1), Bytes{}}, b), PatternBytes(3, 4));
         }},
        {"last member empty at the end", EmptyLastMemberAtTheEnd},
        {"empty first member and spare bytes",
         [](bool b) {
             return Joined(fixtures::BuildTablePack({Bytes{}, Bytes{}}, b), PatternBytes(4, 5));
         }},
        {"nested in a link",
         [](bool b) {
             return fixtures::BuildLink(
                 {Joined(fixtures::BuildTablePack({Sound(1), Sound(2)}, b), PatternBytes(7, 6)),
                  Joined(fixtures::BuildTablePack({Sound(3)}, b), PatternBytes(2, 7))},
                 fixtures::LinkTablePlace::At32, b);
         }},
    };
    for (const Case& c : cases) {
        for (bool bigEndian : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (bigEndian ? " big-endian" : " little-endian"));
            ExpectSameAfterRebuildAndSave(c.build(bigEndian), bigEndian);
        }
    }
    // In the default little-endian order, the spare bytes must not become a child, and loading
    // must show no message.
    ASSERT_TRUE(Load(Joined(fixtures::BuildTablePack({Sound(1)}), PatternBytes(5, 2))));
    EXPECT_EQ(packtest::Shape(tree.root), "TBL[SND]");
    EXPECT_TRUE(sink.shown.empty());
}

TEST_F(PackReloadTest, TheBytesBehindATablePacksMembersStayAsTheyWereWhenAMemberGrows) {
    const Bytes spare = PatternBytes(9, 3);
    // Two 40-byte sounds are followed by nine spare bytes.
    ASSERT_TRUE(Load(Joined(fixtures::BuildTablePack({Sound(1), Sound(2)}), spare)));
    // The first listed frame grows from 40 to 100 bytes, which moves everything behind it.
    ASSERT_TRUE(tree.ReplaceNodeData(tree.frames[0], Sound(5, 100)));
    const Bytes saved = SaveAndRead();
    // The saved file must match a fresh build of the new members with the same nine bytes behind
    // them.
    EXPECT_EQ(saved, Joined(fixtures::BuildTablePack({Sound(5, 100), Sound(2)}), spare));
}

// Random packs, and random table packs with spare bytes or empty last members (alone or
// inside a link), list the same resources after an in-place rebuild and after a save.
TEST_F(PackReloadTest, RandomPacksLoadTheSameAfterRebuildAndSave) {
    // A fixed seed makes the 200 rounds the same on every run, and SCOPED_TRACE names the failing
    // round.
    std::mt19937 random(20261216);
    auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        fixtures::RandomPackOptions options;
        // Rounds alternate between little-endian and big-endian.
        options.bigEndian = round % 2 == 1;
        Bytes entry = fixtures::MakeRandomPack(random, options).bytes;
        // About half the rounds replace the entry with a table pack.
        if (between(0, 1) == 0) {
            std::vector<Bytes> members;
            const int count = between(1, 3);
            for (int i = 0; i < count; ++i)
                members.push_back(between(0, 3) == 0 ? Bytes{}
                                                     : fixtures::RandomLeafBytes(
                                                           random, between(0, 1) ? "SND" : "T", options));
            // Between 0 and 12 spare bytes are added, with patterns seeded by the round.
            Bytes table = Joined(fixtures::BuildTablePack(members, options.bigEndian),
                                 PatternBytes(static_cast<std::size_t>(between(0, 12)), round));
            // The table pack stands alone or becomes the first child of a link, with the random
            // pack as the second child.
            entry = between(0, 1) ? table
                                  : fixtures::BuildLink({table, entry}, fixtures::LinkTablePlace::At32,
                                                        options.bigEndian);
        }
        ExpectSameAfterRebuildAndSave(entry, options.bigEndian);
        // An ASSERT inside the helper returns only from the helper, so the loop stops here to
        // avoid running on after a fatal failure.
        if (HasFatalFailure()) return;
    }
}

}  // namespace
