/*
 * Stores rows of QVariant cells in separate blocks, so appending a row does not move the cells of
 * earlier rows. reset fixes the row width and the block layout, appendRow adds blocks as rows need
 * them, and releaseBlocks destroys the cells and hands the memory back. Blocks of exactly
 * kBlockBytes are recycled through a mutex-guarded pool shared by all stores.
 */
#include "platform/dataset/CellStore.h"

#include <QMutex>

#include <new>

namespace tolvex {

namespace {

constexpr size_t kBlockBytes = 64 * 1024;
constexpr size_t kPooledBlocks = 512; // 32 MiB kept at most

// Raw blocks of kBlockBytes kept between sets.
struct BlockPool
{
    QMutex mutex;
    std::vector<void *> free;
};

BlockPool &pool()
{
    // Never destroyed: sets that outlive static destruction still give their blocks back.
    static BlockPool *p = new BlockPool;
    return *p;
}

// The memory is raw: the caller must construct the cells, and pass the same size to giveBlock
// later.
void *takeBlock(size_t bytes)
{
    if (bytes == kBlockBytes) {
        BlockPool &p = pool();
        QMutexLocker lock(&p.mutex);
        if (!p.free.empty()) {
            void *b = p.free.back();
            p.free.pop_back();
            return b;
        }
    }
    return ::operator new(bytes);
}

void giveBlock(void *b, size_t bytes)
{
    if (bytes == kBlockBytes) {
        BlockPool &p = pool();
        QMutexLocker lock(&p.mutex);
        if (p.free.size() < kPooledBlocks) {
            p.free.push_back(b);
            return;
        }
    }
    ::operator delete(b);
}

} // namespace

CellStore::~CellStore()
{
    releaseBlocks();
}

CellStore::CellStore(CellStore &&other) noexcept
    : m_blocks(std::move(other.m_blocks)), m_width(other.m_width), m_rows(other.m_rows),
      m_shift(other.m_shift), m_mask(other.m_mask), m_blockCells(other.m_blockCells)
{
    // The source keeps its width and block layout, so it is an empty store that can take rows
    // again.
    other.m_blocks.clear();
    other.m_rows = 0;
}

CellStore &CellStore::operator=(CellStore &&other) noexcept
{
    if (this != &other) {
        releaseBlocks();
        m_blocks = std::move(other.m_blocks);
        m_width = other.m_width;
        m_rows = other.m_rows;
        m_shift = other.m_shift;
        m_mask = other.m_mask;
        m_blockCells = other.m_blockCells;
        other.m_blocks.clear();
        other.m_rows = 0;
    }
    return *this;
}

void CellStore::releaseBlocks()
{
    const size_t bytes = m_blockCells * sizeof(QVariant);
    for (QVariant *b : m_blocks) {
        // Every cell is destroyed, even in rows not yet handed out, because appendRow constructs
        // the whole block.
        for (size_t i = 0; i < m_blockCells; ++i)
            b[i].~QVariant();
        giveBlock(b, bytes);
    }
    m_blocks.clear();
    m_rows = 0;
}

void CellStore::reset(int valuesPerRow)
{
    // Must come before the layout changes, as the old m_blockCells gives the size of the old
    // blocks.
    releaseBlocks();
    m_width = qMax(0, valuesPerRow);
    // As many rows as fit a block, rounded down to a power of two.
    const size_t perRow = size_t(qMax(1, m_width)) * sizeof(QVariant);
    int shift = 0;
    // With 32-byte cells and 10 values per row, 128 rows take 40960 bytes and 256 would not fit,
    // so shift is 7. A row larger than a block leaves shift 0 and gets a block of its own.
    while ((size_t(2) << shift) * perRow <= kBlockBytes)
        ++shift;
    m_shift = shift;
    m_mask = (1 << shift) - 1;
    m_blockCells = (size_t(1) << shift) * size_t(qMax(1, m_width));
}

int CellStore::appendRow()
{
    if (m_blockCells == 0)
        reset(m_width);
    // A block is added only at a block boundary, and only if none is there yet for that row.
    if ((m_rows & m_mask) == 0 && size_t(m_rows >> m_shift) == m_blocks.size()) {
        const size_t bytes = m_blockCells * sizeof(QVariant);
        auto *b = static_cast<QVariant *>(takeBlock(bytes));
        for (size_t i = 0; i < m_blockCells; ++i)
            new (b + i) QVariant();
        m_blocks.push_back(b);
    }
    return m_rows++;
}

} // namespace tolvex
