/** @file PaperToyNets_test.cpp Folds every paper toy's net from the description the generator
 * printed it from: each edge that meets another once folded is glued by exactly one tab, no tab
 * stands on an edge that meets nothing, and the boxes close. */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/assetgen/AssetCheck.h"

using namespace assetcheck;

namespace {

/// Points of the sheet (PDF points) closer than this are one; the description is written to 0.001.
constexpr double kSame = 0.05;

// A point on the flat sheet, where every face, fold and tab is described.
struct P2 {
    double x = 0, y = 0;
};
// A point after folding. The sheet lies at z = 0 and folded parts go to negative z.
struct P3 {
    double x = 0, y = 0, z = 0;
};

P3 operator-(P3 a, P3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
double distance(P3 a, P3 b) {
    const P3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}
bool same2(P2 a, P2 b) {
    return std::hypot(a.x - b.x, a.y - b.y) < kSame;
}
// An edge has no direction here: two faces that go round the same way list their common edge from
// opposite ends.
bool sameEdge2(P2 a0, P2 a1, P2 b0, P2 b1) {
    return (same2(a0, b0) && same2(a1, b1)) || (same2(a0, b1) && same2(a1, b0));
}

/// A rigid motion: x -> r x + t.
struct Motion {
    // The matrix is stored row by row and starts as the identity, so a new Motion leaves points
    // where they are.
    std::array<double, 9> r{1, 0, 0, 0, 1, 0, 0, 0, 1};
    P3 t;
    P3 apply(P3 p) const {
        return {r[0] * p.x + r[1] * p.y + r[2] * p.z + t.x, r[3] * p.x + r[4] * p.y + r[5] * p.z + t.y,
                r[6] * p.x + r[7] * p.y + r[8] * p.z + t.z};
    }
    P3 apply(P2 p) const { return apply(P3{p.x, p.y, 0}); }
    /// This motion after `first`.
    Motion after(const Motion& first) const {
        // r (r1 x + t1) + t has the rotation r r1 and the shift r t1 + t. The second is this whole
        // motion applied to the first one's shift, not a plain sum of the two shifts.
        Motion m;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                m.r[i * 3 + j] =
                    r[i * 3] * first.r[j] + r[i * 3 + 1] * first.r[3 + j] + r[i * 3 + 2] * first.r[6 + j];
        m.t = apply(first.t);
        return m;
    }
};

/// Turning by `radians` about the sheet's line through a and b (right-handed about a -> b).
Motion turnAbout(P2 a, P2 b, double radians) {
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    const double ux = (b.x - a.x) / len, uy = (b.y - a.y) / len, c = std::cos(radians), s = std::sin(radians);
    Motion m;
    // The rotation matrix for an axis (ux, uy, 0) that lies in the sheet and passes through the
    // origin.
    m.r = {c + ux * ux * (1 - c), ux * uy * (1 - c),     uy * s,  //
           ux * uy * (1 - c),     c + uy * uy * (1 - c), -ux * s, -uy * s, ux * s, c};
    // The matrix alone would move a, so the shift brings it back and the line stays fixed. For a =
    // (10, 0), b = (10, 5) and 90 degrees, a turns to (0, 0, -10), the shift is (10, 0, 10), and
    // (12, 0) ends at (10, 0, -2).
    const P3 moved = m.apply(P2{a.x, a.y});
    m.t = {a.x - moved.x, a.y - moved.y, -moved.z};
    return m;
}

// Corners in order round the outline; the last one joins the first without being repeated.
struct Face {
    std::vector<P2> corners;
};
// a and b are places in the same piece's face list, p0 to p1 is the crease they share, and 0
// degrees leaves them flat.
struct Fold {
    int a = 0, b = 0;
    P2 p0, p1;
    double degrees = 0;
};
// A tab is known by its face and the edge it stands on; its own outline plays no part.
struct Tab {
    int face = 0;
    P2 p0, p1;
};
struct Piece {
    std::string name;
    std::vector<Face> faces;
    std::vector<Fold> folds;
    std::vector<Tab> tabs;
};
// Puts the edge p0-p1 of one piece on the edge q0-q1 of another, p0 on q0 and p1 on q1. Each pair
// is given in the sheet position of its own piece.
struct Placement {
    std::string piece, onto;
    int face = 0, ontoFace = 0;
    P2 p0, p1, q0, q1;
    double degrees = 0;
};
struct Net {
    std::vector<Piece> pieces;
    std::vector<Placement> placements;
    std::string error;  ///< a line that does not read
};

// Reads one item per line, the first word telling its kind. Faces, folds and tabs belong to the
// latest piece line, so their order in the text matters. Names and indexes are not checked here.
Net readNet(const std::string& text) {
    Net net;
    std::istringstream lines(text);
    std::string line;
    const auto point = [](std::istream& in) {
        P2 p;
        in >> p.x >> p.y;
        return p;
    };
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        std::string word;
        in >> word;
        if (word == "piece") {
            net.pieces.push_back({});
            in >> net.pieces.back().name;
        } else if (word == "place") {
            // A placement refers to pieces by name and is kept for the net as a whole, so it may
            // come before the pieces it names.
            Placement p;
            in >> p.piece >> p.face;
            // The comma makes p0 read before p1; both take their numbers from the same stream.
            p.p0 = point(in), p.p1 = point(in);
            in >> p.onto >> p.ontoFace;
            p.q0 = point(in), p.q1 = point(in);
            in >> p.degrees;
            net.placements.push_back(p);
        } else if (net.pieces.empty()) {
            net.error = line;
        } else if (word == "face") {
            // The number is read to get past it. A face's index is its place in the list, so the
            // text must give faces in the order 0, 1, 2.
            int index = 0;
            in >> index;
            Face f;
            // Takes pairs until a read fails, and the failed pair is not stored: eight numbers
            // make four corners.
            for (P2 p = point(in); in; p = point(in)) f.corners.push_back(p);
            net.pieces.back().faces.push_back(f);
            // Running out of numbers is the normal end of a face line, so the failure it leaves is
            // cleared before the check below.
            in.clear();
        } else if (word == "fold") {
            Fold f;
            in >> f.a >> f.b;
            f.p0 = point(in), f.p1 = point(in);
            in >> f.degrees;
            net.pieces.back().folds.push_back(f);
        } else if (word == "tab") {
            Tab t;
            in >> t.face;
            t.p0 = point(in), t.p1 = point(in);
            net.pieces.back().tabs.push_back(t);
        } else if (!word.empty()) {
            net.error = line;
        }
        // A word where a number belongs stops the reading before the end of the line, as in "fold
        // 0 x 1 2". The last such line is the one kept.
        if (in.fail() && !in.eof()) net.error = line;
    }
    return net;
}

// The mean of the corners, not the centre of the area. It is used to tell on which side of an edge
// a face lies. A face without corners would divide by zero.
P2 centroid(const Face& f) {
    P2 c;
    for (const P2& p : f.corners) c.x += p.x, c.y += p.y;
    return {c.x / f.corners.size(), c.y / f.corners.size()};
}

bool hasEdge(const Face& f, P2 a, P2 b) {
    for (size_t k = 0; k < f.corners.size(); ++k) {
        // The remainder joins the last corner to the first, so the closing edge is tested too.
        if (sameEdge2(f.corners[k], f.corners[(k + 1) % f.corners.size()], a, b)) return true;
    }
    return false;
}

/// Moves a whole piece about the sheet, turned by `radians` about the origin, then shifted.
void moveOnSheet(Piece& piece, double radians, P2 shift) {
    const auto move = [&](P2& p) {
        // Both new values are worked out from the old point before it is overwritten.
        const double x = p.x * std::cos(radians) - p.y * std::sin(radians);
        const double y = p.x * std::sin(radians) + p.y * std::cos(radians);
        p = {x + shift.x, y + shift.y};
    };
    for (Face& f : piece.faces)
        for (P2& p : f.corners) move(p);
    // Folds and tabs are matched to faces by their coordinates, so they have to move along with
    // the corners.
    for (Fold& f : piece.folds) move(f.p0), move(f.p1);
    for (Tab& t : piece.tabs) move(t.p0), move(t.p1);
}

/// Folds a net and lists what is wrong with it, one line per fault; empty when it holds together.
class Folder {
public:
    // Keeps its own net, because placing a piece changes its sheet coordinates.
    explicit Folder(Net net) : m_net(std::move(net)) {}

    // The steps build on each other: joins can be judged only once the faces have motions. Faults
    // and motions add up in the members, so one Folder serves one call. mustClose also reports
    // edges that meet nothing.
    std::vector<std::string> faults(bool mustClose) {
        if (!m_net.error.empty()) return {"unreadable line: " + m_net.error};
        checkFolds();
        fold();
        checkJoins(mustClose);
        return m_faults;
    }

private:
    using FaceId = std::pair<size_t, int>;  // piece, face

    // Gives -1 for an unknown name, and the first match if a name is used twice.
    int pieceIndex(const std::string& name) const {
        for (size_t i = 0; i < m_net.pieces.size(); ++i)
            if (m_net.pieces[i].name == name) return static_cast<int>(i);
        return -1;
    }
    std::string nameOf(FaceId id) const {
        return m_net.pieces[id.first].name + " face " + std::to_string(id.second);
    }

    void checkFolds() {
        for (const Piece& piece : m_net.pieces) {
            for (const Fold& f : piece.folds) {
                // The indexes are tested first, so that the edge checks after it do not reach
                // outside the face list.
                const bool valid = f.a >= 0 && f.b >= 0 && f.a < static_cast<int>(piece.faces.size()) &&
                                   f.b < static_cast<int>(piece.faces.size());
                if (!valid || !hasEdge(piece.faces[f.a], f.p0, f.p1) ||
                    !hasEdge(piece.faces[f.b], f.p0, f.p1))
                    m_faults.push_back(piece.name + ": a fold on an edge its two faces do not share");
            }
        }
    }

    /// Gives `to` its motion: the sheet turned about (p0, p1) behind `from`, which has one already.
    void foldAcross(FaceId from, FaceId to, P2 p0, P2 p1, double degrees) {
        const Face& face = m_net.pieces[to.first].faces[static_cast<size_t>(to.second)];
        Motion turn = turnAbout(p0, p1, degrees * M_PI / 180.0);
        // The turn is tried on the flat sheet, before the motion of `from` comes in. In the
        // example at turnAbout the point goes to z = -2; with a and b swapped it would go to +2,
        // and the negated angle brings it to -2 again.
        const P2 c = centroid(face);
        // Behind the sheet is -z: the printed side stays outside whichever way round the edge runs.
        if (turn.apply(c).z > 0) turn = turnAbout(p0, p1, -degrees * M_PI / 180.0);
        // The face turns on its own crease first and is then carried along by `from`, so bends add
        // up along a chain of faces. If `from` had no entry, the map would create one that moves
        // nothing.
        m_motion[to] = m_motion[from].after(turn);
    }

    // Spreads from `start`, which must have its motion, across the folds to its neighbours and on
    // to theirs.
    void foldPiece(size_t p, int start) {
        std::vector<int> queue{start};
        for (size_t q = 0; q < queue.size(); ++q) {
            const int at = queue[q];
            for (const Fold& f : m_net.pieces[p].folds) {
                // A fold may name its two faces in either order; -1 means that it does not touch
                // this one.
                const int other = f.a == at ? f.b : f.b == at ? f.a : -1;
                // A face that already has a motion is left alone, which also ends the walk when
                // folds form a ring.
                if (other < 0 || m_motion.count({p, other})) continue;
                foldAcross({p, at}, {p, other}, f.p0, f.p1, f.degrees);
                queue.push_back(other);
            }
        }
        for (size_t f = 0; f < m_net.pieces[p].faces.size(); ++f) {
            // Such a face gets no motion, and checkJoins leaves its edges out.
            if (!m_motion.count({p, static_cast<int>(f)}))
                m_faults.push_back(nameOf({p, static_cast<int>(f)}) + " hangs on no fold");
        }
    }

    void fold() {
        std::vector<bool> done(m_net.pieces.size(), false);
        // Pieces named in a placement wait for it; the others are folded first and give them
        // something to stand on.
        std::vector<bool> placedLater(m_net.pieces.size(), false);
        for (const Placement& pl : m_net.placements) {
            const int s = pieceIndex(pl.piece);
            if (s >= 0) placedLater[static_cast<size_t>(s)] = true;
        }
        for (size_t p = 0; p < m_net.pieces.size(); ++p) {
            if (placedLater[p] || m_net.pieces[p].faces.empty()) continue;
            // Face 0 stays flat on the sheet and the rest of the piece is folded relative to it.
            m_motion[{p, 0}] = Motion();
            foldPiece(p, 0);
            done[p] = true;
        }
        // Placements are made in the order listed, so a chain has to start at a piece that stands
        // by itself: B onto A, then C onto B.
        for (const Placement& pl : m_net.placements) place(pl, done);
    }

    void place(const Placement& pl, std::vector<bool>& done) {
        const int s = pieceIndex(pl.piece), d = pieceIndex(pl.onto);
        // Refuses unknown names, a target not yet folded and a piece that already has its place.
        if (s < 0 || d < 0 || !done[static_cast<size_t>(d)] || done[static_cast<size_t>(s)]) {
            m_faults.push_back("a placement of " + pl.piece + " onto " + pl.onto + " that cannot be made");
            return;
        }
        Piece& piece = m_net.pieces[static_cast<size_t>(s)];
        const Piece& onto = m_net.pieces[static_cast<size_t>(d)];
        // The two edges must be equally long to within kSame and be real edges of the named faces;
        // otherwise laying p0 on q0 would not bring p1 to q1.
        if (std::fabs(std::hypot(pl.p1.x - pl.p0.x, pl.p1.y - pl.p0.y) -
                      std::hypot(pl.q1.x - pl.q0.x, pl.q1.y - pl.q0.y)) > kSame ||
            !hasEdge(piece.faces[static_cast<size_t>(pl.face)], pl.p0, pl.p1) ||
            !hasEdge(onto.faces[static_cast<size_t>(pl.ontoFace)], pl.q0, pl.q1)) {
            m_faults.push_back(pl.piece + " is placed by an edge that does not fit " + pl.onto + "'s");
            return;
        }
        // Lay the piece on the sheet against the edge it goes on, then crease it there.
        const double turn = std::atan2(pl.q1.y - pl.q0.y, pl.q1.x - pl.q0.x) -
                            std::atan2(pl.p1.y - pl.p0.y, pl.p1.x - pl.p0.x);
        // Where p0 lands after turning about the origin. What is then missing to reach q0 is the
        // shift.
        const P2 turned{pl.p0.x * std::cos(turn) - pl.p0.y * std::sin(turn),
                        pl.p0.x * std::sin(turn) + pl.p0.y * std::cos(turn)};
        moveOnSheet(piece, turn, {pl.q0.x - turned.x, pl.q0.y - turned.y});
        // A cross product whose sign tells the side of the line q0-q1. For q0 = (0, 0) and q1 =
        // (10, 0), (5, 3) gives 30 and (5, -4) gives -40.
        const auto side = [&](P2 c) {
            return (pl.q1.x - pl.q0.x) * (c.y - pl.q0.y) - (pl.q1.y - pl.q0.y) * (c.x - pl.q0.x);
        };
        // Faces side by side have opposite signs and a negative product, as 30 and -40 do. The
        // piece has already been moved, so its centroid is the new one.
        if (side(centroid(piece.faces[static_cast<size_t>(pl.face)])) *
                side(centroid(onto.faces[static_cast<size_t>(pl.ontoFace)])) >=
            0) {
            m_faults.push_back(pl.piece + " is placed over the face it should stand beside");
        }
        foldAcross({static_cast<size_t>(d), pl.ontoFace}, {static_cast<size_t>(s), pl.face}, pl.q0, pl.q1,
                   pl.degrees);
        // Starts at the face that was placed, which need not be face 0, since that is the one with
        // a motion.
        foldPiece(static_cast<size_t>(s), pl.face);
        done[static_cast<size_t>(s)] = true;
    }

    // An edge that is no crease of its piece. It counts the tabs standing on it and the other cut
    // edges it meets after folding.
    struct CutEdge {
        FaceId face;
        P2 a, b;    // on the sheet
        P3 a3, b3;  // folded
        int tabs = 0;
        int partners = 0;
    };

    // Gathers the cut edges with their tabs, compares every pair in folded space, then judges each
    // edge by its counts. The edges of a placement are no folds, so they count as cut edges and
    // need a tab as well.
    void checkJoins(bool mustClose) {
        std::vector<CutEdge> edges;
        for (size_t p = 0; p < m_net.pieces.size(); ++p) {
            const Piece& piece = m_net.pieces[p];
            for (size_t f = 0; f < piece.faces.size(); ++f) {
                const FaceId id{p, static_cast<int>(f)};
                if (!m_motion.count(id)) continue;
                const std::vector<P2>& c = piece.faces[f].corners;
                for (size_t k = 0; k < c.size(); ++k) {
                    const P2 a = c[k], b = c[(k + 1) % c.size()];
                    bool crease = false;
                    // Creases hold by themselves and need no glue, so they are left out.
                    for (const Fold& fold : piece.folds) crease |= sameEdge2(fold.p0, fold.p1, a, b);
                    if (crease) continue;
                    edges.push_back({id, a, b, m_motion[id].apply(a), m_motion[id].apply(b)});
                }
            }
            for (const Tab& tab : piece.tabs) {
                bool onEdge = false;
                for (CutEdge& e : edges) {
                    // Both the face and the edge must agree, and two tabs on one edge count as 2.
                    if (e.face == FaceId{p, tab.face} && sameEdge2(e.a, e.b, tab.p0, tab.p1)) {
                        ++e.tabs;
                        onEdge = true;
                    }
                }
                if (!onEdge)
                    m_faults.push_back(piece.name + ": a tab on no cut edge of face " +
                                       std::to_string(tab.face));
            }
        }
        for (size_t i = 0; i < edges.size(); ++i) {
            // Starting after i takes each pair once, so partners are not counted twice.
            for (size_t j = i + 1; j < edges.size(); ++j) {
                CutEdge &e = edges[i], &o = edges[j];
                const bool meet = (distance(e.a3, o.a3) < kSame && distance(e.b3, o.b3) < kSame) ||
                                  (distance(e.a3, o.b3) < kSame && distance(e.b3, o.a3) < kSame);
                if (!meet) continue;
                ++e.partners, ++o.partners;
                // The tab may stand on either edge but must be alone: one on each makes 2, none
                // makes 0, and both are faults.
                if (e.tabs + o.tabs != 1) {
                    m_faults.push_back("the edge where " + nameOf(e.face) + " meets " + nameOf(o.face) +
                                       " has " + std::to_string(e.tabs + o.tabs) + " tabs");
                }
            }
        }
        for (const CutEdge& e : edges) {
            // Three edges in one place cannot be paired by single tabs; each of them would have
            // two partners.
            if (e.partners > 1)
                m_faults.push_back("an edge of " + nameOf(e.face) + " meets more than one other");
            if (e.partners == 0 && e.tabs > 0)
                m_faults.push_back("a tab of " + nameOf(e.face) + " joins nothing");
            if (e.partners == 0 && mustClose)
                m_faults.push_back("an edge of " + nameOf(e.face) + " is left open");
        }
    }

    Net m_net;
    // From the flat sheet to the folded model, for each face that could be reached.
    std::map<FaceId, Motion> m_motion;
    std::vector<std::string> m_faults;
};

std::string listed(const std::vector<std::string>& faults) {
    std::string text;
    for (const std::string& f : faults) text += "\n  " + f;
    return text;
}

}  // namespace

// Each toy the paper-toys page offers, and whether its model is a closed solid once glued.
TEST(PaperToyNets, EveryJoiningEdgeHasOneTabAndNoTabJoinsNothing) {
    // `closed` is passed on as mustClose, so toy 2 may have edges that meet nothing while its
    // joins and tabs follow the same rules.
    const struct {
        int toy;
        bool closed;
    } toys[] = {{1, true}, {2, false}, {3, true}, {4, true}};
    for (const auto& t : toys) {
        SCOPED_TRACE(testing::Message() << "PaperToys_" << t.toy);
        ASSERT_TRUE(std::filesystem::exists(asset("PaperToys_" + std::to_string(t.toy) + ".pdf")));
        const std::string text = readText(checkFile("PaperToys_" + std::to_string(t.toy) + "_net.txt"));
        ASSERT_FALSE(text.empty()) << "every printed toy is described";
        const Net net = readNet(text);
        ASSERT_FALSE(net.pieces.empty());
        size_t tabs = 0;
        for (const Piece& piece : net.pieces) tabs += piece.tabs.size();
        // An open model without tabs or meeting edges would give no fault at all, so tabs are
        // asked for separately.
        EXPECT_GT(tabs, 0u) << "a toy is glued";
        const std::vector<std::string> faults = Folder(net).faults(t.closed);
        EXPECT_TRUE(faults.empty()) << listed(faults);
    }
    EXPECT_FALSE(std::filesystem::exists(asset("PaperToys_5.pdf"))) << "a new toy needs its row above";
}

// The Pumpkin Box as it was once printed: two tabs on the lid's far edge and the back's top, none
// where the left side meets the base. The fold finds exactly those two seams.
TEST(PaperToyNets, APrintedBoxWithADoubledAndAMissingTabIsCaught) {
    // Shows that Folder does report faults; the test above expects it to find none.
    const Net net =
        readNet(readText(std::string(MOONFABLE_TEST_FIXTURES) + "/paper/box-doubled-and-missing-tab.txt"));
    ASSERT_EQ(net.pieces.size(), 1u);
    const std::vector<std::string> faults = Folder(net).faults(true);
    // Compared as sets, so the order of the reports is free, but any further fault fails the test.
    EXPECT_EQ(std::set<std::string>(faults.begin(), faults.end()),
              (std::set<std::string>{"the edge where box face 3 meets box face 4 has 2 tabs",
                                     "the edge where box face 0 meets box face 5 has 0 tabs"}))
        << listed(faults);
}
