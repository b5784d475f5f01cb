/*
 * Classifies a decoded entry by trying each format's recogniser in a fixed order and returning the
 * first match. Input shorter than four bytes is always Other.
 */
#include "engine/entry_format.h"

#include "engine/g1l_container.h"
#include "engine/g1m_model.h"
#include "engine/g1t_container.h"
#include "engine/link_container.h"
#include "engine/table_packs.h"

namespace engine {

EntryFormat DetectEntryFormat(std::span<const std::uint8_t> data, ByteOrder order) {
    const ByteReader bytes(data);
    if (bytes.Size() < 4) return EntryFormat::Other;
    if (RecogniseG1t(bytes, order)) return EntryFormat::G1t;
    if (RecogniseLink(bytes)) return EntryFormat::Link;
    if (RecogniseG1l(bytes, order)) return EntryFormat::G1l;
    if (RecogniseG1m(bytes, order)) return EntryFormat::G1m;
    if (RecogniseTablePack(bytes, order)) return EntryFormat::TablePack;
    if (RecogniseAlignedTablePack(bytes, order)) return EntryFormat::AlignedTablePack;
    return EntryFormat::Other;
}

// The magic is compared as raw bytes, so no byte order is applied.
bool IsZsndStream(std::span<const std::uint8_t> data) { return ByteReader(data).Matches(0, "ZSND"); }

}  // namespace engine
