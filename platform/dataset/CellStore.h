#pragma once

#include <QVariant>

#include <vector>

namespace tolvex {

// Values of a data set's rows, a fixed number per row, kept in blocks of
// 64 KiB. Rows never move once stored, growing never copies, and blocks
// freed by one set are kept for the next one (up to a bound), so that
// opening and dropping sets does not hand memory back and forth with the
// system.
class CellStore
{
public:
    CellStore() = default;
    ~CellStore();
    CellStore(const CellStore &) = delete;
    CellStore &operator=(const CellStore &) = delete;
    CellStore(CellStore &&other) noexcept;
    CellStore &operator=(CellStore &&other) noexcept;

    // Drops every row and sets the number of values per row.
    void reset(int valuesPerRow);
    void clear() { reset(m_width); }
    int width() const { return m_width; }
    int rowCount() const { return m_rows; }

    // Appends a row of null values and returns its index.
    int appendRow();
    QVariant *row(int r) { return m_blocks[size_t(r >> m_shift)] + size_t(r & m_mask) * size_t(m_width); }
    const QVariant *row(int r) const
    {
        return m_blocks[size_t(r >> m_shift)] + size_t(r & m_mask) * size_t(m_width);
    }

private:
    void releaseBlocks();

    std::vector<QVariant *> m_blocks;
    int m_width = 0;
    int m_rows = 0;
    int m_shift = 0;       // rows per block = 1 << m_shift
    int m_mask = 0;
    size_t m_blockCells = 0;
};

} // namespace tolvex
