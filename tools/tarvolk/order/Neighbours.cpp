#include "tools/tarvolk/order/Neighbours.h"

#include <algorithm>
#include <nanoflann.hpp>
#include <numeric>

namespace tarvolk::order {

namespace {

struct PointCloud {
    std::span<const Point> Points;
    std::span<const uint32_t> Ids;
    std::size_t kdtree_get_point_count() const { return Ids.size(); }
    double kdtree_get_pt(std::size_t i, std::size_t dim) const
    {
        return dim == 0 ? Points[Ids[i]].X : Points[Ids[i]].Y;
    }
    template <class Box> bool kdtree_get_bbox(Box& /*box*/) const { return false; }
};

using Tree =
    nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<double, PointCloud>, PointCloud, 2, uint32_t>;

} // namespace

std::vector<std::vector<uint32_t>> NearestAmong(std::span<const Point> points, std::span<const uint32_t> ids,
                                                uint32_t count)
{
    std::vector<std::vector<uint32_t>> lists(ids.size());
    const auto n = static_cast<uint32_t>(ids.size());
    const uint32_t k = std::min(count, n == 0 ? 0 : n - 1);
    if (k == 0) {
        return lists;
    }
    PointCloud cloud{points, ids};
    Tree tree(2, cloud, nanoflann::KDTreeSingleIndexAdaptorParams(12));
    tree.buildIndex();
    std::vector<uint32_t> found(k + 1);
    std::vector<double> squared(k + 1);
    std::vector<std::pair<double, uint32_t>> sorted;
    for (uint32_t i = 0; i < n; ++i) {
        const double query[2] = {points[ids[i]].X, points[ids[i]].Y};
        const auto got = static_cast<uint32_t>(tree.knnSearch(query, k + 1, found.data(), squared.data()));
        sorted.clear();
        for (uint32_t j = 0; j < got; ++j) {
            if (found[j] != i) {
                sorted.emplace_back(squared[j], ids[found[j]]);
            }
        }
        // Among equal distances the tree's order is its own: sort by id too.
        std::sort(sorted.begin(), sorted.end());
        sorted.resize(std::min<std::size_t>(k, sorted.size()));
        for (const auto& [squaredDistance, id] : sorted) {
            lists[i].push_back(id);
        }
    }
    return lists;
}

NeighbourLists::NeighbourLists(std::span<const Point> points, uint32_t count)
{
    std::vector<uint32_t> all(points.size());
    std::iota(all.begin(), all.end(), 0u);
    Build(points, NearestAmong(points, all, count));
}

void NeighbourLists::Build(std::span<const Point> points, const std::vector<std::vector<uint32_t>>& lists)
{
    begin_.assign(1, 0);
    list_.clear();
    distance_.clear();
    for (uint32_t v = 0; v < lists.size(); ++v) {
        for (uint32_t w : lists[v]) {
            list_.push_back(w);
            distance_.push_back(Distance(points[v], points[w]));
        }
        begin_.push_back(static_cast<uint32_t>(list_.size()));
    }
}

void NeighbourLists::Extend(std::span<const Point> points, std::span<const uint32_t> ids, uint32_t count)
{
    std::vector<std::vector<uint32_t>> lists(begin_.size() - 1);
    for (uint32_t v = 0; v < lists.size(); ++v) {
        const auto own = Of(v);
        lists[v].assign(own.begin(), own.end());
    }
    const auto extra = NearestAmong(points, ids, count);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        auto& list = lists[ids[i]];
        for (uint32_t w : extra[i]) {
            if (std::find(list.begin(), list.end(), w) == list.end()) {
                list.push_back(w);
            }
        }
        const Point at = points[ids[i]];
        std::stable_sort(list.begin(), list.end(), [&](uint32_t a, uint32_t b) {
            return std::pair(Distance(at, points[a]), a) < std::pair(Distance(at, points[b]), b);
        });
    }
    Build(points, lists);
}

} // namespace tarvolk::order
