/*
 * Builds candidate lists in two steps: a k-d tree finds each point's nearest by straight-line
 * distance, then Build prices those candidates and sorts them by move cost. Query does the tree
 * work for both NearestAmong and NearestTo. Threads write to separate ranges laid out beforehand,
 * so they need no locks. Extend merges in further candidates and runs Build again.
 */
#include "tools/tarvolk/order/Neighbours.h"

#include <algorithm>
#include <nanoflann.hpp>
#include <numeric>
#include <tuple>

#include "tools/tarvolk/order/Workers.h"

namespace tarvolk::order {

namespace {

// Shows the tree the points named in Ids and nothing else. The indices it hands back are positions
// in Ids, not point ids, so Query translates them. Both spans are borrowed and must outlive the
// tree.
struct PointCloud {
    std::span<const Point> Points;
    std::span<const uint32_t> Ids;
    std::size_t kdtree_get_point_count() const { return Ids.size(); }
    double kdtree_get_pt(std::size_t i, std::size_t dim) const
    {
        return dim == 0 ? Points[Ids[i]].X : Points[Ids[i]].Y;
    }
    // False makes the tree work out the bounding box itself.
    template <class Box> bool kdtree_get_bbox(Box& /*box*/) const { return false; }
};

using Tree =
    nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<double, PointCloud>, PointCloud, 2, uint32_t>;

// Queries are handed out to the threads in blocks of this many.
constexpr std::size_t Block = 2048;
constexpr uint32_t NoSlot = 0xFFFFFFFFu;

// Blocks 0 .. count-1 of `items`, shared out to the threads.
template <class Work> void InBlocks(std::size_t items, unsigned threads, Work work)
{
    // Rounded up so that a part block counts: 5000 items give 3 blocks, the last running from 4096
    // to 5000.
    std::vector<std::size_t> blocks((items + Block - 1) / Block);
    std::iota(blocks.begin(), blocks.end(), std::size_t{0});
    RunTasks(blocks, items >= 2 * Block ? threads : 1,
             [&](std::size_t b) { work(b * Block, std::min(items, (b + 1) * Block)); });
}

// The k nearest of the cloud to each query, each list nearest first and,
// among equal distances, by index (the tree's order is its own); `skip`
// tells a query's own point, left out.
template <class Skip>
IdLists Query(const PointCloud& cloud, std::span<const Point> queries, uint32_t k, unsigned threads, Skip skip)
{
    IdLists lists;
    if (k == 0 || cloud.Ids.empty()) {
        lists.Begin.assign(queries.size() + 1, 0);
        return lists;
    }
    Tree tree(2, cloud, nanoflann::KDTreeSingleIndexAdaptorParams(12));
    tree.buildIndex();
    // One more than k, since the query's own point may be among the answers and is then dropped;
    // never more than the cloud holds.
    const auto asked = static_cast<uint32_t>(std::min<std::size_t>(k + 1, cloud.Ids.size()));
    // k slots a query, and how many of them it filled.
    std::vector<uint32_t> slots(queries.size() * k);
    std::vector<uint32_t> filled(queries.size());
    InBlocks(queries.size(), threads, [&](std::size_t from, std::size_t to) {
        std::vector<uint32_t> found(asked);
        std::vector<double> squared(asked);
        std::vector<std::pair<double, uint32_t>> sorted;
        for (std::size_t i = from; i < to; ++i) {
            const double query[2] = {queries[i].X, queries[i].Y};
            const auto got = static_cast<uint32_t>(tree.knnSearch(query, asked, found.data(), squared.data()));
            sorted.clear();
            for (uint32_t j = 0; j < got; ++j) {
                if (!skip(i, found[j])) {
                    sorted.emplace_back(squared[j], cloud.Ids[found[j]]);
                }
            }
            // Squared distances sort like the distances themselves, and the pair's second member
            // settles ties by id.
            std::sort(sorted.begin(), sorted.end());
            filled[i] = static_cast<uint32_t>(std::min<std::size_t>(k, sorted.size()));
            for (uint32_t j = 0; j < filled[i]; ++j) {
                // Query i owns the k slots from i * k on, so two threads never write the same one:
                // with k = 8, query 3 starts at slot 24.
                slots[i * k + j] = sorted[j].second;
            }
        }
    });
    lists.Ids.reserve(slots.size());
    for (std::size_t i = 0; i < queries.size(); ++i) {
        lists.Ids.insert(lists.Ids.end(), slots.begin() + static_cast<std::ptrdiff_t>(i * k),
                         slots.begin() + static_cast<std::ptrdiff_t>(i * k + filled[i]));
        lists.Begin.push_back(static_cast<uint32_t>(lists.Ids.size()));
    }
    return lists;
}

} // namespace

// Queries follow the order of ids, so a query's number is also its position in the cloud;
// comparing the two leaves out the point itself but keeps another at the same spot. The empty case
// is handled apart because n - 1 would wrap.
IdLists NearestAmong(std::span<const Point> points, std::span<const uint32_t> ids, uint32_t count, unsigned threads)
{
    std::vector<Point> queries(ids.size());
    std::transform(ids.begin(), ids.end(), queries.begin(), [&](uint32_t id) { return points[id]; });
    const auto n = static_cast<uint32_t>(ids.size());
    return Query(PointCloud{points, ids}, queries, std::min(count, n == 0 ? 0 : n - 1), threads,
                 [](std::size_t query, uint32_t found) { return found == query; });
}

IdLists NearestTo(std::span<const Point> points, std::span<const Point> queries, uint32_t count, unsigned threads)
{
    std::vector<uint32_t> all(points.size());
    std::iota(all.begin(), all.end(), 0u);
    return Query(PointCloud{points, all}, queries, std::min<uint32_t>(count, static_cast<uint32_t>(points.size())),
                 threads, [](std::size_t, uint32_t) { return false; });
}

NeighbourLists::NeighbourLists(std::span<const Point> points, uint32_t count, const MoveCost& cost, unsigned threads)
    : move_(cost), threads_(threads)
{
    std::vector<uint32_t> all(points.size());
    std::iota(all.begin(), all.end(), 0u);
    Build(points, NearestAmong(points, all, count, threads));
}

// Each list cheapest first, ties by index: the order the searches rely on
// when they stop at the first candidate too dear.
void NeighbourLists::Build(std::span<const Point> points, IdLists lists)
{
    begin_ = std::move(lists.Begin);
    list_ = std::move(lists.Ids);
    cost_.assign(list_.size(), 0.0);
    // Distance order is not cost order when time counts: with equal axes, a hop of (3, 4) is 5
    // long and one of (4.5, 0) only 4.5, yet the first is quicker, as its longer axis goes 4.
    InBlocks(begin_.size() - 1, threads_, [&](std::size_t from, std::size_t to) {
        std::vector<std::pair<double, uint32_t>> sorted;
        for (std::size_t v = from; v < to; ++v) {
            sorted.clear();
            for (uint32_t k = begin_[v]; k < begin_[v + 1]; ++k) {
                sorted.emplace_back(move_(points[v], points[list_[k]]), list_[k]);
            }
            std::sort(sorted.begin(), sorted.end());
            for (uint32_t k = begin_[v]; k < begin_[v + 1]; ++k) {
                std::tie(cost_[k], list_[k]) = sorted[k - begin_[v]];
            }
        }
    });
}

// The ids must be below the number of lists already built, and points the same as before, since
// all costs are worked out afresh.
void NeighbourLists::Extend(std::span<const Point> points, std::span<const uint32_t> ids, uint32_t count)
{
    const IdLists extra = NearestAmong(points, ids, count);
    // Turns a point's id into its position in ids, which is how extra is numbered.
    std::vector<uint32_t> slot(begin_.size() - 1, NoSlot);
    for (uint32_t i = 0; i < ids.size(); ++i) {
        slot[ids[i]] = i;
    }
    IdLists lists;
    lists.Ids.reserve(list_.size() + extra.Ids.size());
    for (uint32_t v = 0; v + 1 < begin_.size(); ++v) {
        // This span looks into list_, so the merged lists are built apart and replace it only in
        // Build.
        const auto own = Of(v);
        lists.Ids.insert(lists.Ids.end(), own.begin(), own.end());
        if (slot[v] != NoSlot) {
            for (const uint32_t w : extra.Of(slot[v])) {
                if (std::find(own.begin(), own.end(), w) == own.end()) {
                    lists.Ids.push_back(w);
                }
            }
        }
        lists.Begin.push_back(static_cast<uint32_t>(lists.Ids.size()));
    }
    Build(points, std::move(lists));
}

} // namespace tarvolk::order
