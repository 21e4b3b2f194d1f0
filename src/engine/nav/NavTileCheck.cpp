/*
 * Checks the bytes of a navigation mesh before they are given to Detour, and returns the first
 * reason to refuse them or an empty text. The mesh parameters belong first, since tile measures
 * its polygon count against them. Within a tile the order matters: the header's counts are
 * bounded, the sections are laid out from those counts, the total is compared with the real size,
 * and then the contents are read. The later checks index the sections without testing the size
 * again, and rely on what the earlier ones established.
 */
#include "engine/nav/NavTileCheck.h"

#include "engine/nav/NavAreas.h"

#include <DetourNavMesh.h>

#include <cmath>
#include <cstring>

namespace pd::NavTileCheck {
namespace {

// Rounds up to a multiple of four: 5 becomes 8, and 8 stays 8.
constexpr std::size_t align4(std::size_t x) { return (x + 3) & ~std::size_t{3}; }

// A power of two shares no bit with its predecessor: 8 & 7 is 0, while 12 & 11 is 8. Zero would
// pass that test too, hence the sign check.
bool powerOfTwo(int x) { return x > 0 && (x & (x - 1)) == 0; }

bool finite(const float* v, int n) {
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(v[i])) return false;
  return true;
}

// Positions are held to a million metres either way: Detour squares their differences, and a distance that
// overflows to infinity leaves its nearest-edge search with no edge at all.
constexpr float kMaxCoordinate = 1.0e6f;

// The smallest tile side a build can make: a handful of the finest cells.
constexpr float kMinTileWorld = 0.25f;

bool position(float x) { return std::isfinite(x) && std::fabs(x) <= kMaxCoordinate; }

bool positions(const float* v, int n) {
  for (int i = 0; i < n; ++i)
    if (!position(v[i])) return false;
  return true;
}

// Reads the i-th record of a section by copy, so the tile bytes need no particular alignment.
template <class T>
T at(const unsigned char* section, std::size_t i) {
  // The index counts records of T, not bytes. There is no bounds check, so the caller must know
  // that record i lies inside the section.
  T out;
  std::memcpy(&out, section + i * sizeof(T), sizeof(T));
  return out;
}

// Where each section of a tile starts, in Detour's layout order.
struct Sections {
  const unsigned char* verts;
  const unsigned char* polys;
  const unsigned char* links;
  const unsigned char* detailMeshes;
  const unsigned char* detailVerts;
  const unsigned char* detailTris;
  const unsigned char* bvTree;
  const unsigned char* offMeshCons;
  std::size_t end;
};

// Needs counts that header has accepted, because a negative one would turn into a huge size.
// Nothing may be read through the pointers until end has been compared with the real size.
Sections layout(const unsigned char* data, const dtMeshHeader& h) {
  Sections s{};
  std::size_t off = align4(sizeof(dtMeshHeader));
  // Hands out the start of a section and moves the offset past it, padding included, so the calls
  // below must stay in Detour's order.
  auto take = [&](std::size_t bytes) {
    const unsigned char* p = data + off;
    off += align4(bytes);
    return p;
  };
  s.verts = take(sizeof(float) * 3 * std::size_t(h.vertCount));
  s.polys = take(sizeof(dtPoly) * std::size_t(h.polyCount));
  s.links = take(sizeof(dtLink) * std::size_t(h.maxLinkCount));
  s.detailMeshes = take(sizeof(dtPolyDetail) * std::size_t(h.detailMeshCount));
  s.detailVerts = take(sizeof(float) * 3 * std::size_t(h.detailVertCount));
  s.detailTris = take(4 * std::size_t(h.detailTriCount));
  s.bvTree = take(sizeof(dtBVNode) * std::size_t(h.bvNodeCount));
  s.offMeshCons = take(sizeof(dtOffMeshConnection) * std::size_t(h.offMeshConCount));
  s.end = off;
  return s;
}

std::string header(const dtMeshHeader& h, const dtNavMeshParams& p) {
  if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return "tile is not a navigation tile of this version";
  const int counts[] = {h.vertCount, h.polyCount, h.maxLinkCount, h.detailMeshCount,
                        h.detailVertCount, h.detailTriCount, h.bvNodeCount, h.offMeshConCount};
  // The cap also keeps the byte sums in layout far from wrapping a 64-bit size.
  for (int c : counts)
    if (c < 0 || c > (1 << 24)) return "tile has an impossible count";
  if (h.polyCount < 1 || h.polyCount > p.maxPolys) return "tile polygon count does not fit the mesh";
  if (h.vertCount > 0xffff) return "tile has more vertices than polygons can name";
  if (h.maxLinkCount < 1) return "tile has no room for links";
  // Connection polygons sit at the end: with 10 polygons and 2 connections the base must be 8, and
  // polygons 8 and 9 are the connections.
  if (h.offMeshConCount > h.polyCount || h.offMeshBase != h.polyCount - h.offMeshConCount)
    return "tile connection polygons are misplaced";
  // One detail mesh for each ground polygon, under the same index. detail relies on this when it
  // reads polygon i for detail mesh i.
  if (h.detailMeshCount != h.offMeshBase) return "tile detail meshes do not match its polygons";
  if (h.x < 0 || h.y < 0 || h.layer < 0 || h.x > 0xffff || h.y > 0xffff || h.layer > 0xff)
    return "tile lies outside the tile grid";
  const float agent[] = {h.walkableHeight, h.walkableRadius, h.walkableClimb, h.bvQuantFactor};
  if (!finite(agent, 4)) return "tile has a number that is not finite";
  if (!positions(h.bmin, 3) || !positions(h.bmax, 3)) return "tile bounds are not finite or lie too far out";
  for (int a = 0; a < 3; ++a)
    if (h.bmin[a] > h.bmax[a]) return "tile bounds are inverted";
  // The bounding tree keeps its boxes in 16 bits: the tile's extent times the scale must fit them.
  if (h.bvNodeCount > 0) {
    // Written as a negated comparison so that a NaN would fail it too; the extent test below does
    // the same and also catches a product that overflows to infinity.
    if (!(h.bvQuantFactor > 0)) return "tile bounding tree has no scale";
    for (int a = 0; a < 3; ++a)
      if (!((h.bmax[a] - h.bmin[a]) * h.bvQuantFactor <= 65535.0f)) return "tile bounding tree scale does not fit";
  }
  return {};
}

std::string polygons(const dtMeshHeader& h, const Sections& s) {
  for (int i = 0; i < h.polyCount; ++i) {
    const auto poly = at<dtPoly>(s.polys, std::size_t(i));
    const bool connection = poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION;
    // The type must agree with the position: ground polygons below offMeshBase, connections from
    // there on.
    if (poly.getType() > DT_POLYTYPE_OFFMESH_CONNECTION || connection != (i >= h.offMeshBase))
      return "polygon " + std::to_string(i) + " has the wrong type";
    // A connection is a segment of two end points; a ground polygon needs at least a triangle.
    if (connection ? poly.vertCount != 2 : (poly.vertCount < 3 || poly.vertCount > DT_VERTS_PER_POLYGON))
      return "polygon " + std::to_string(i) + " has an impossible vertex count";
    if (poly.getArea() >= NavArea::Count) return "polygon " + std::to_string(i) + " has an unknown area";
    if (poly.firstLink != DT_NULL_LINK && poly.firstLink >= unsigned(h.maxLinkCount))
      return "polygon " + std::to_string(i) + " links outside the tile";
    for (int j = 0; j < poly.vertCount; ++j) {
      if (poly.verts[j] >= h.vertCount) return "polygon " + std::to_string(i) + " names a missing vertex";
      const unsigned short nei = poly.neis[j];
      // With the flag set, the low byte is the side of the tile the edge opens onto, 0 to 7. So
      // 0x8004 passes as side 4 and 0x8009 is refused.
      if (nei & DT_EXT_LINK) {
        if ((nei & 0xff) > 7) return "polygon " + std::to_string(i) + " borders an impossible side";
      } else if (nei != 0 && nei > h.offMeshBase) {
        return "polygon " + std::to_string(i) + " borders a missing polygon";
      }
    }
  }
  return {};
}

// Goes through every link slot the tile has room for, whether or not a polygon uses it. Edge 0xff
// is let through because Detour marks links from the ground onto a connection with it.
std::string links(const dtMeshHeader& h, const Sections& s) {
  for (int i = 0; i < h.maxLinkCount; ++i) {
    const auto link = at<dtLink>(s.links, std::size_t(i));
    if (link.next != DT_NULL_LINK && link.next >= unsigned(h.maxLinkCount)) return "link chain leaves the tile";
    if (link.edge >= DT_VERTS_PER_POLYGON && link.edge != 0xff) return "link names an impossible edge";
  }
  return {};
}

// Runs after polygons, whose vertex counts it uses to tell which vertices a triangle may name.
std::string detail(const dtMeshHeader& h, const Sections& s) {
  for (int i = 0; i < h.detailVertCount * 3; ++i)
    if (!position(at<float>(s.detailVerts, std::size_t(i)))) return "detail vertex is not finite or lies too far out";
  for (int i = 0; i < h.detailMeshCount; ++i) {
    const auto d = at<dtPolyDetail>(s.detailMeshes, std::size_t(i));
    const auto poly = at<dtPoly>(s.polys, std::size_t(i));
    // Widened before adding, since a vertBase of 0xffffffff plus 1 would wrap to 0 in 32 bits and
    // pass.
    if (std::size_t(d.vertBase) + d.vertCount > std::size_t(h.detailVertCount) ||
        std::size_t(d.triBase) + d.triCount > std::size_t(h.detailTriCount))
      return "detail mesh " + std::to_string(i) + " reaches past the detail data";
    // A ground polygon's height and nearest edge come from its triangles: Detour reads through a null
    // edge when there are none.
    if (d.triCount == 0) return "polygon " + std::to_string(i) + " has no detail triangles";
    // Triangle indices name the polygon's own corners first, then its extra detail vertices. With
    // 4 corners and 3 extras, 0 to 6 are valid and 7 is refused.
    const int reachable = poly.vertCount + d.vertCount;
    // The nearest point to a place off the polygon comes from the boundary edges of its triangles, so it
    // needs at least one; a triangle naming one vertex twice has no edge to measure at all.
    bool boundary = false;
    for (unsigned t = 0; t < d.triCount; ++t) {
      // Four bytes a triangle: three vertex indices, then a byte holding the flags of its three
      // edges.
      const unsigned char* tri = s.detailTris + 4 * (std::size_t(d.triBase) + t);
      for (int k = 0; k < 3; ++k) {
        if (tri[k] >= reachable) return "detail triangle of polygon " + std::to_string(i) + " names a missing vertex";
        if (dtGetDetailTriEdgeFlags(tri[3], k) & DT_DETAIL_EDGE_BOUNDARY) boundary = true;
      }
      if (tri[0] == tri[1] || tri[1] == tri[2] || tri[0] == tri[2])
        return "detail triangle of polygon " + std::to_string(i) + " names a vertex twice";
    }
    if (!boundary) return "polygon " + std::to_string(i) + " has no boundary among its detail triangles";
  }
  return {};
}

std::string boundingTree(const dtMeshHeader& h, const Sections& s) {
  for (int i = 0; i < h.bvNodeCount; ++i) {
    const auto node = at<dtBVNode>(s.bvTree, std::size_t(i));
    // A node with i at zero or above is a leaf naming a ground polygon. A negative i says how many
    // nodes to skip, and may lead to the end at most: in a tree of 10, node 4 may hold -6 but not
    // -7. Widening first keeps the negation of the smallest int from overflowing.
    if (node.i >= 0 ? node.i >= h.offMeshBase : -static_cast<long long>(node.i) > h.bvNodeCount - i)
      return "bounding tree node " + std::to_string(i) + " is out of range";
    for (int a = 0; a < 3; ++a)
      if (node.bmin[a] > node.bmax[a]) return "bounding tree node " + std::to_string(i) + " is inverted";
  }
  return {};
}

std::string connections(const dtMeshHeader& h, const Sections& s) {
  for (int i = 0; i < h.offMeshConCount; ++i) {
    const auto con = at<dtOffMeshConnection>(s.offMeshCons, std::size_t(i));
    // Connections and their polygons run in the same order, so the i-th must name polygon
    // offMeshBase + i.
    if (con.poly != h.offMeshBase + i) return "connection " + std::to_string(i) + " names the wrong polygon";
    if (!positions(con.pos, 6) || !std::isfinite(con.rad) || con.rad < 0)
      return "connection " + std::to_string(i) + " has a number that is not finite";
    if (con.side != 0xff && con.side > 7) return "connection " + std::to_string(i) + " has an impossible side";
  }
  return {};
}

}  // namespace

std::string params(const dtNavMeshParams& p, std::uint32_t tileCount) {
  // A search visits every tile cell its box touches, so a cell far smaller than any built tile would turn a
  // few metres of search into billions of cells.
  if (!positions(p.orig, 3) || !(p.tileWidth >= kMinTileWorld) || !(p.tileHeight >= kMinTileWorld) ||
      !(p.tileWidth <= kMaxCoordinate) || !(p.tileHeight <= kMaxCoordinate))
    return "mesh origin or tile size is out of range";
  // With 1024 tiles of 4096 polygons the product is exactly the limit and passes; 2048 tiles would
  // be refused. It is computed in long long because two large ints could overflow.
  if (!powerOfTwo(p.maxTiles) || !powerOfTwo(p.maxPolys) || p.maxTiles > kMaxTiles ||
      static_cast<long long>(p.maxTiles) * p.maxPolys > kMaxPolyRefs)
    return "mesh asks for more tiles or polygons than any level needs";
  if (tileCount > static_cast<std::uint32_t>(p.maxTiles)) return "mesh holds more tiles than it has room for";
  return {};
}

std::string tile(const unsigned char* data, std::size_t size, const dtNavMeshParams& p) {
  if (size < sizeof(dtMeshHeader)) return "tile is shorter than its header";
  const auto h = at<dtMeshHeader>(data, 0);
  if (std::string why = header(h, p); !why.empty()) return why;
  const Sections s = layout(data, h);
  // The sizes must match exactly, so trailing bytes are refused as well as a short tile.
  if (s.end != size) return "tile size disagrees with its header";
  for (int i = 0; i < h.vertCount * 3; ++i)
    if (!position(at<float>(s.verts, std::size_t(i)))) return "tile vertex is not finite or lies too far out";
  // Stops at the first complaint. polygons has to stay ahead of detail, which builds on its vertex
  // counts.
  for (auto check : {polygons, links, detail, boundingTree, connections})
    if (std::string why = check(h, s); !why.empty()) return why;
  return {};
}

}  // namespace pd::NavTileCheck
