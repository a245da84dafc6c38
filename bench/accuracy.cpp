// How accurate the point from two views is, on synthetic picks made with a
// fixed seed and played through the host with the built plug-in: two cameras
// placed around a known point, the pick button pressed, and the two clicks
// made at the whole pixels where the point shows, as a mouse makes them. The
// marker the plug-in makes is measured against what the host works out in
// double precision from the same clicks: the midpoint of the two lines of
// sight at their closest approach, and the point whose images lie nearest
// both clicks. Tables on stdout, a CSV file in the output folder.
//
//   oculaport_accuracy [--pairs N] [--out DIR]   every window size and offset
//   oculaport_accuracy --check [--pairs N]       the regression check: 400 x 300,
//                                                up to 1e3 from the origin; exit 1
//                                                when a median cell is out of bounds

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "resource.h"
#include "host.h"
#include "pick_quality.h"

namespace {

using simhost::V3d;

constexpr double kPi = 3.14159265358979323846;
constexpr double kNearEyeDistance = 100.0;  // world units from the nearer eye to the point
constexpr const char* kPairRejectedText = "Same Viewport, or paralell viewports.";

const double kAnglesDegrees[] = {5, 10, 20, 30, 45, 60, 90, 120, 150, 170};
const double kEyeRatios[] = {1, 3, 10};

struct WindowSize {
    int width, height;
};

// The check's bounds, generous so that only a fault fails them: the plug-in's
// error at most half again the midpoint's, and its marker within a few pixels
// of where the true point shows.
constexpr double kMaxErrorRatio = 1.5;
constexpr double kMaxMedianPixels = 3.0;

// A fixed sequence on every machine: splitmix64, whose output the standard
// library's distributions would not promise.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    double Uniform(double low, double high) { return low + (high - low) * Unit(); }
    bool Coin() { return Next() >> 63; }
    V3d Direction() {  // uniform on the sphere
        const double z = Uniform(-1, 1), phi = Uniform(0, 2 * kPi), r = std::sqrt(1 - z * z);
        return {r * std::cos(phi), r * std::sin(phi), z};
    }

private:
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double Unit() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }
    std::uint64_t state_;
};

Point3 Narrowed(const V3d& p) { return {float(p.x), float(p.y), float(p.z)}; }
V3d Widened(const Point3& p) { return {p.x, p.y, p.z}; }

// What one pair came to.
struct PairOutcome {
    enum Kind { Point, Rejected, NoPoint } kind = Point;
    double toMidpoint = 0, toBestFit = 0;                     // shares of the distance between the eyes
    double pluginError = 0, midpointError = 0, bestFitError = 0;  // world units from the true point
    // The host's best fit against the optimum of the cameras' own transforms
    // in double, worked out here: its error over the optimum's.
    double bestFitOverOptimum = 0;
    double pixels = 0;  // the larger, of the two views, of the pixels between the marker's image and the point's
};

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return NAN;
    std::sort(values.begin(), values.end());
    const std::size_t rank = std::size_t(std::ceil(share * double(values.size())));
    return values[std::max<std::size_t>(rank, 1) - 1];
}
double Median(const std::vector<double>& values) { return Percentile(values, 0.5); }

// Every pair of one window size, offset, angle and ratio of the eyes' distances.
struct Cell {
    int pairs = 0, rejected = 0, noPoint = 0;
    std::vector<double> toMidpoint, toBestFit, pluginError, midpointError, bestFitError, pixels, bestFitOverOptimum;

    void Add(const PairOutcome& o) {
        ++pairs;
        if (o.kind == PairOutcome::Rejected) ++rejected;
        if (o.kind == PairOutcome::NoPoint) ++noPoint;
        if (o.kind != PairOutcome::Point) return;
        toMidpoint.push_back(o.toMidpoint);
        toBestFit.push_back(o.toBestFit);
        pluginError.push_back(o.pluginError);
        midpointError.push_back(o.midpointError);
        bestFitError.push_back(o.bestFitError);
        pixels.push_back(o.pixels);
        if (std::isfinite(o.bestFitOverOptimum)) bestFitOverOptimum.push_back(o.bestFitOverOptimum);
    }
    // The plug-in's typical error from the true point over the midpoint's.
    double ErrorRatio() const {
        const double mid = Median(midpointError);
        return mid > 0 ? Median(pluginError) / mid : NAN;
    }
    // The same over the best fit's.
    double OptimumRatio() const {
        const double fit = Median(bestFitError);
        return fit > 0 ? Median(pluginError) / fit : NAN;
    }
};

// Two cameras in the host, each seen through a viewport, placed anew for each pair.
class PickRig {
public:
    PickRig(simhost::Host& host, WindowSize window) : host_(host) {
        host_.ClearScene();
        simhost::Scene& scene = host_.GetScene();
        for (int i = 0; i < 2; ++i) {
            cameras_[i] = scene.MakeNode(scene.MakeObject(CameraSuperClass, simhost::CameraClassKey),
                                         i == 0 ? "EyeA" : "EyeB");
            cameras_[i]->Object()->Params().Put(0, 0, 0.8f);
            cameras_[i]->Transform().Set(0, simhost::LookAtTransform({0, -100, 0}, {0, 0, 0}));
            simhost::SimViewport& view = host_.ViewportAt(kViews[i]);
            view.LookThrough(cameras_[i]);
            view.Window().Resize(window.width, window.height);
        }
    }

    // One random pair of views of a point `offset` from the origin, whose lines
    // of sight meet at `angleDegrees`, one eye `ratio` times as far from it
    // as the other; false when the host did something no pair should make it do.
    bool Pick(Random& random, double offset, double angleDegrees, double ratio, PairOutcome& outcome,
              std::string& error) {
        const V3d target = random.Direction() * offset;
        V3d towards[2];
        PlaceEyeDirections(random, angleDegrees, towards);
        const bool nearFirst = random.Coin();
        simhost::Sight sights[2];
        for (int i = 0; i < 2; ++i) {
            const double distance = kNearEyeDistance * ((i == 0) == nearFirst ? 1.0 : ratio);
            if (!PlaceCamera(random, i, target, target + towards[i] * distance, sights[i])) {
                error = "the point does not show in a view placed to show it";
                return false;
            }
        }

        host_.Modal().Clear();
        host_.Log().Clear();
        const std::size_t nodesBefore = host_.GetScene().Nodes().size();
        if (!host_.PressControl(IDC_PICK_POINT) || !host_.ActivePickMode()) {
            error = "the pick button did not start the pick mode";
            return false;
        }
        for (int i = 0; i < 2; ++i) {
            const ScreenPoint pixel{std::int32_t(sights[i].x), std::int32_t(sights[i].y)};
            if (!host_.ClickViewport(kViews[i], pixel)) {
                error = "a click was not delivered";
                return false;
            }
        }

        const auto& boxes = host_.Modal().MessageBoxes();
        if (host_.GetScene().Nodes().size() == nodesBefore) {
            if (boxes.size() == 1 && boxes[0].text == kPairRejectedText) {
                outcome.kind = PairOutcome::Rejected;
            } else if (boxes.size() == 1) {
                outcome.kind = PairOutcome::NoPoint;
            } else {
                error = "a pair made no marker and said nothing";
                return false;
            }
            return true;
        }
        const simhost::Host::MadePick* made = host_.LastPick();
        if (!boxes.empty() || !made || made->marker != host_.GetScene().Nodes().back().get()) {
            error = "the marker came with a message box, or the host did not measure its pair";
            return false;
        }
        const simhost::PickQuality& q = made->quality;
        const V3d marker = q.marker;
        const double baseline = simhost::Length(q.lines[0].origin - q.lines[1].origin);
        outcome.kind = PairOutcome::Point;
        outcome.toMidpoint = simhost::Length(marker - q.approach.Midpoint()) / baseline;
        outcome.toBestFit = simhost::Length(marker - q.bestFit) / baseline;
        outcome.pluginError = simhost::Length(marker - target);
        outcome.midpointError = simhost::Length(q.approach.Midpoint() - target);
        outcome.bestFitError = simhost::Length(q.bestFit - target);
        simhost::Sight exact[2] = {q.sights[0], q.sights[1]};
        for (int i = 0; i < 2; ++i) {
            const Matrix3 frame = cameras_[i]->TransformAt(0);
            simhost::Affine3d unit;
            for (int row = 0; row < 3; ++row) unit.row[row] = simhost::Normalized(Widened(frame.Row(row)));
            unit.row[3] = Widened(frame.Row(3));
            exact[i].worldToView = simhost::Inverse(unit);
        }
        const V3d optimum = simhost::BestFitPoint(
            exact[0], exact[1],
            simhost::ClosestApproach(simhost::LineOfSight(exact[0]), simhost::LineOfSight(exact[1])).Midpoint());
        const double optimumError = simhost::Length(optimum - target);
        outcome.bestFitOverOptimum = optimumError > 0 ? outcome.bestFitError / optimumError : NAN;
        outcome.pixels = 0;
        for (const simhost::Sight& sight : q.sights) {
            double mx = 0, my = 0, tx = 0, ty = 0;
            const bool shown = simhost::ProjectToPixel(sight, marker, mx, my) &&
                               simhost::ProjectToPixel(sight, target, tx, ty);
            outcome.pixels = std::max(outcome.pixels, shown ? std::hypot(mx - tx, my - ty) : INFINITY);
        }
        host_.DeleteNode(host_.GetScene().Nodes().back().get());
        return true;
    }

private:
    static constexpr int kViews[2] = {1, 2};  // Front and Left, each made to look through a camera

    // Unit directions from the point to each eye, `angleDegrees` apart, neither
    // within about 18 degrees of straight up or down, where an upright camera
    // turns about its line of sight.
    static void PlaceEyeDirections(Random& random, double angleDegrees, V3d towards[2]) {
        const double angle = angleDegrees * kPi / 180;
        for (;;) {
            towards[0] = random.Direction();
            V3d across = random.Direction();
            across = across - towards[0] * simhost::Dot(across, towards[0]);
            if (simhost::Length(across) < 1e-3) continue;
            towards[1] = towards[0] * std::cos(angle) + simhost::Normalized(across) * std::sin(angle);
            if (std::fabs(towards[0].z) < 0.95 && std::fabs(towards[1].z) < 0.95) return;
        }
    }

    // An upright camera at `eye` aimed near the point, so that the point shows
    // somewhere in the window's middle four fifths rather than at its centre,
    // where rounding to a pixel would cost nothing. The sight holds the view
    // as the plug-in will read it and the pixel a click lands on.
    bool PlaceCamera(Random& random, int i, const V3d& target, const V3d& eye, simhost::Sight& sight) {
        const simhost::SimViewport& view = host_.ViewportAt(kViews[i]);
        const double fov = random.Uniform(35, 60) * kPi / 180;
        const V3d back = simhost::Normalized(eye - target);
        const V3d right = simhost::Normalized(simhost::Cross({0, 0, 1}, back));
        const V3d up = simhost::Cross(back, right);
        const double distance = simhost::Length(eye - target);
        const double halfWidth = distance * std::tan(fov / 2);
        const double halfHeight = halfWidth * view.Window().Height() / view.Window().Width();
        for (int attempt = 0; attempt < 20; ++attempt) {
            const V3d aim = target + right * (random.Uniform(-0.8, 0.8) * halfWidth) +
                            up * (random.Uniform(-0.8, 0.8) * halfHeight);
            cameras_[i]->Object()->Params().Put(0, 0, float(fov));
            cameras_[i]->Transform().Set(0, simhost::LookAtTransform(Narrowed(eye), Narrowed(aim)));
            const Matrix3 m = view.WorldToView(0);
            for (int row = 0; row < 4; ++row) sight.worldToView.row[row] = Widened(m.Row(row));
            sight.fov = view.Fov(0);
            sight.width = view.Window().Width();
            sight.height = view.Window().Height();
            double x = 0, y = 0;
            if (!simhost::ProjectToPixel(sight, target, x, y)) continue;
            sight.x = double(std::lround(x));
            sight.y = double(std::lround(y));
            if (sight.x >= 0 && sight.y >= 0 && sight.x < sight.width && sight.y < sight.height) return true;
        }
        return false;
    }

    simhost::Host& host_;
    simhost::SimNode* cameras_[2] = {};
};

struct Table {
    WindowSize window;
    double offset;
    // [angle][ratio]
    std::vector<std::vector<Cell>> cells;
};

bool MeasureTable(simhost::Host& host, Table& table, int pairs, std::uint64_t seed) {
    PickRig rig(host, table.window);
    Random random(seed);
    table.cells.assign(std::size(kAnglesDegrees), std::vector<Cell>(std::size(kEyeRatios)));
    for (std::size_t a = 0; a < std::size(kAnglesDegrees); ++a)
        for (std::size_t r = 0; r < std::size(kEyeRatios); ++r)
            for (int p = 0; p < pairs; ++p) {
                PairOutcome outcome;
                std::string error;
                if (!rig.Pick(random, table.offset, kAnglesDegrees[a], kEyeRatios[r], outcome, error)) {
                    std::fprintf(stderr, "oculaport_accuracy: %s (%d x %d, offset %g, %g degrees, ratio %g)\n",
                                 error.c_str(), table.window.width, table.window.height, table.offset,
                                 kAnglesDegrees[a], kEyeRatios[r]);
                    return false;
                }
                table.cells[a][r].Add(outcome);
            }
    return true;
}

// Shares of the distance between the eyes, in parts per million: two
// significant figures over the many decades they span.
std::string Ppm(double share) {
    if (std::isnan(share)) return "-";
    const double ppm = share * 1e6;
    char text[32];
    if (ppm < 0.005)
        std::snprintf(text, sizeof text, "0");
    else if (ppm < 0.995)
        std::snprintf(text, sizeof text, "%.2f", ppm);
    else if (ppm < 9.95)
        std::snprintf(text, sizeof text, "%.1f", ppm);
    else {
        const double unit = std::pow(10.0, std::floor(std::log10(ppm)) - 1);
        std::snprintf(text, sizeof text, "%.0f", std::round(ppm / unit) * unit);
    }
    return text;
}

std::string Fixed(double value, const char* format) {
    if (std::isnan(value)) return "-";
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

void PrintTable(const Table& t) {
    std::printf("\n%d x %d window, the point %g from the origin:\n", t.window.width, t.window.height, t.offset);
    std::printf("%5s", "");
    for (double ratio : kEyeRatios) {
        char head[40];
        std::snprintf(head, sizeof head, "eyes' distances 1:%g", ratio);
        std::printf(" | %-37s", head);
    }
    std::printf(" |\n%5s", "angle");
    for (std::size_t r = 0; r < std::size(kEyeRatios); ++r)
        std::printf(" | %5s %5s %5s %5s %4s %4s %4s", "mid", "p95", "fit", "p95", "err", "opt", "px");
    std::printf(" | rejected\n");
    for (std::size_t a = 0; a < t.cells.size(); ++a) {
        std::printf("%5g", kAnglesDegrees[a]);
        int pairs = 0, rejected = 0;
        for (const Cell& c : t.cells[a]) {
            std::printf(" | %5s %5s %5s %5s %4s %4s %4s", Ppm(Median(c.toMidpoint)).c_str(),
                        Ppm(Percentile(c.toMidpoint, 0.95)).c_str(), Ppm(Median(c.toBestFit)).c_str(),
                        Ppm(Percentile(c.toBestFit, 0.95)).c_str(), Fixed(c.ErrorRatio(), "%.2f").c_str(),
                        Fixed(c.OptimumRatio(), "%.2f").c_str(), Fixed(Median(c.pixels), "%.1f").c_str());
            pairs += c.pairs;
            rejected += c.rejected;
        }
        std::printf(" | %3d%% of %d\n", int(std::lround(100.0 * rejected / pairs)), pairs);
    }
    std::vector<double> overOptimum;
    for (const auto& row : t.cells)
        for (const Cell& c : row) overOptimum.insert(overOptimum.end(), c.bestFitOverOptimum.begin(), c.bestFitOverOptimum.end());
    std::printf("the host's best fit from the true point over the optimum's of the cameras in double: median %s, p95 %s\n",
                Fixed(Median(overOptimum), "%.3f").c_str(), Fixed(Percentile(overOptimum, 0.95), "%.3f").c_str());
}

void PrintLegend(int pairs) {
    std::printf(
        "Point from two views: %d random pairs a cell (fixed seed), clicked at whole pixels, upright cameras\n"
        "with the nearer eye %g from the point; rows: the angle between the lines of sight (degrees).\n"
        "mid: how far the plug-in's marker lies from the midpoint of the two lines of sight at their closest\n"
        "approach; fit: from the point whose images lie nearest both clicks (least squares of the pixels);\n"
        "both worked out in double precision, in millionths of the distance between the eyes, the median and\n"
        "the 95th percentile (p95). err: the marker's median distance from the true point over the midpoint's\n"
        "(1.00: as good as the midpoint); opt: the same over the best fit's (1.00: as good as the optimum).\n"
        "px: the median, of the larger of the two views, of the pixels between\n"
        "where the marker and the true point show. rejected: pairs refused by the pair test, all ratios of the\n"
        "eyes' distances together. Under each table: how far the host's best fit lies from the true point over\n"
        "how far the optimum of the cameras' own transforms in double does (1.000: the host's is the optimum).\n",
        pairs, kNearEyeDistance);
}

void WriteCsv(std::FILE* csv, const Table& t) {
    for (std::size_t a = 0; a < t.cells.size(); ++a)
        for (std::size_t r = 0; r < t.cells[a].size(); ++r) {
            const Cell& c = t.cells[a][r];
            std::fprintf(csv, "%d,%d,%g,%g,%g,%d,%d,%d,%.3e,%.3e,%.3e,%.3e,%.4g,%.4g,%.4g,%.4f,%.4f,%.3f,%.3f\n",
                         t.window.width, t.window.height, t.offset, kAnglesDegrees[a], kEyeRatios[r], c.pairs,
                         c.rejected, c.noPoint, Median(c.toMidpoint), Percentile(c.toMidpoint, 0.95),
                         Median(c.toBestFit), Percentile(c.toBestFit, 0.95), Median(c.pluginError),
                         Median(c.midpointError), Median(c.bestFitError), c.ErrorRatio(), c.OptimumRatio(), Median(c.pixels),
                         Percentile(c.pixels, 0.95));
        }
}

// The check's complaints about one table, each naming its cell and figure.
std::vector<std::string> OutOfBounds(const Table& t) {
    std::vector<std::string> faults;
    for (std::size_t a = 0; a < t.cells.size(); ++a)
        for (std::size_t r = 0; r < t.cells[a].size(); ++r) {
            const Cell& c = t.cells[a][r];
            char where[96], text[200];
            std::snprintf(where, sizeof where, "%d x %d, offset %g, %g degrees, eyes' distances 1:%g", t.window.width,
                          t.window.height, t.offset, kAnglesDegrees[a], kEyeRatios[r]);
            if (c.toMidpoint.empty()) {
                std::snprintf(text, sizeof text, "%s: no pair of %d made a point", where, c.pairs);
                faults.push_back(text);
                continue;
            }
            const double ratio = c.ErrorRatio(), pixels = Median(c.pixels);
            if (!(ratio <= kMaxErrorRatio)) {
                std::snprintf(text, sizeof text,
                              "%s: the marker's median error is %.2f times the midpoint's (at most %.2f)", where,
                              ratio, kMaxErrorRatio);
                faults.push_back(text);
            }
            if (!(pixels <= kMaxMedianPixels)) {
                std::snprintf(text, sizeof text, "%s: the marker shows a median %.2f px from the point (at most %.1f)",
                              where, pixels, kMaxMedianPixels);
                faults.push_back(text);
            }
        }
    return faults;
}

// The command line: --check, the pairs a cell and where the CSV goes, the
// pairs by default 20 with --check and 100 without; false after the usage
// line for a wrong one.
bool ReadOptions(int argc, char** argv, bool& check, int& pairs, std::string& outDir) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--check") {
            check = true;
        } else if (arg == "--pairs" && i + 1 < argc) {
            pairs = std::atoi(argv[++i]);
            if (pairs < 1) pairs = -1;
        } else if (arg == "--out" && i + 1 < argc) {
            outDir = argv[++i];
        } else {
            pairs = -1;
        }
        if (pairs < 0) {
            std::fprintf(stderr, "usage: oculaport_accuracy [--check] [--pairs N] [--out DIR]\n");
            return false;
        }
    }
    if (pairs == 0) pairs = check ? 20 : 100;
    return true;
}

// Every table's rows in one CSV file in `outDir`, when it can be written.
void WriteCsvFile(const std::string& outDir, bool check, const std::vector<Table>& tables) {
    const std::string csvPath = outDir + (check ? "\\accuracy_check.csv" : "\\accuracy.csv");
    if (std::FILE* csv = std::fopen(csvPath.c_str(), "w")) {
        std::fprintf(csv,
                     "width,height,offset,angle_deg,eye_ratio,pairs,rejected,no_point,mid_share_median,"
                     "mid_share_p95,fit_share_median,fit_share_p95,marker_error_median,midpoint_error_median,"
                     "best_fit_error_median,error_ratio,optimum_ratio,marker_px_median,marker_px_p95\n");
        for (const Table& t : tables) WriteCsv(csv, t);
        std::fclose(csv);
        std::printf("\nCSV in %s\n", csvPath.c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    int pairs = 0;
    std::string outDir = "..\\bench";
    if (!ReadOptions(argc, argv, check, pairs, outDir)) return 2;

    std::vector<WindowSize> windows = {{400, 300}};
    std::vector<double> offsets = {1, 1e3};
    if (!check) {
        windows.push_back({1920, 1080});
        offsets.push_back(1e5);
    }

    simhost::Host host;
    host.LoadPlugins("plugins");
    if (host.Plugins().Loaded().empty() || !host.OpenUtility("Oculaport")) {
        std::fprintf(stderr, "oculaport_accuracy: no Oculaport plug-in in bin\\plugins\n");
        return 2;
    }

    PrintLegend(pairs);
    std::vector<Table> tables;
    std::uint64_t seed = 13;
    for (const WindowSize& window : windows)
        for (double offset : offsets) {
            Table table{window, offset, {}};
            if (!MeasureTable(host, table, pairs, seed++)) return 2;
            PrintTable(table);
            tables.push_back(std::move(table));
        }

    CreateDirectoryA(outDir.c_str(), nullptr);
    WriteCsvFile(outDir, check, tables);

    int noPoint = 0;
    for (const Table& t : tables)
        for (const auto& row : t.cells)
            for (const Cell& c : row) noPoint += c.noPoint;
    if (noPoint) std::printf("%d pair(s) the pair test passed gave no point\n", noPoint);

    if (!check) return 0;
    std::vector<std::string> faults;
    for (const Table& t : tables)
        for (const std::string& f : OutOfBounds(t)) faults.push_back(f);
    for (const std::string& f : faults) std::printf("FAILED: %s\n", f.c_str());
    return faults.empty() ? 0 : 1;
}
