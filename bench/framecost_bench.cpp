/** @file framecost_bench.cpp What a frame of each busy page costs, beside one full-screen layer.
 *
 * For each page (the idle menu, the puzzle while a piece is dragged, the celebration, the colouring
 * page while a finger paints) a child process starts the real game headless at 1280x720, goes to the
 * page, and then draws frames of the page and frames of the peer in turn: a clear and one
 * full-screen blended textured layer, the least a game shows each frame. Both end with glFinish,
 * so the rasteriser's threads have done their share inside the frame that asked for it.
 *
 * Printed per page: the medians of CPU time (every thread of the process) and wall time per frame,
 * then the callgrind instruction count per frame (a second child under valgrind, with the
 * rasteriser on the main thread so the count repeats), each with its ratio to the peer's. The
 * software rasteriser's cost is the pixels drawn, which is what a phone's GPU and battery feel.
 *
 *   framecost_bench [frames]            every page, `frames` paired frames each (default 120)
 *   framecost_bench --page NAME FRAMES  one child's run (what the parent starts)
 */
#include <GLES2/gl2.h>
#include <sys/wait.h>
#include <unistd.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "KORVA/paint/KORVA_MaskedPaintNode.h"
#include "KORVA/ui/KORVA_TouchObjectShadow.h"
#include "app/GameSession.h"
#include "app/desktop/DemoDriver.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/stage/Stage.h"
#include "game/GameManager.h"
#include "game/PaintPageLayer.h"
#include "game/mainPageLayer.h"
#include "game/puzzlePageLayer.h"
#include "generated/BuildSettings.h"
#include "platform/desktop/DesktopHost.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kDefaultFrames = 120;
/// Instructions repeat from run to run, so fewer frames are counted than timed.
constexpr int kCountedFrames = 20;
/// Frames on the way to a page advance this much game time each: the way there is not measured,
/// and under valgrind every frame of it is slow.
constexpr double kReachInterval = 0.1;
/// Frames of each side drawn before counting: the first draw of a new state compiles its shaders.
constexpr int kWarmupFrames = 10;
/// Picture 3 has the most pieces.
constexpr int kPicture = 3;
constexpr float kPageTimeoutSeconds = 15.0f;
/// The menu's buttons have popped up and the curtains are gone by then.
constexpr float kMenuSettleSeconds = 4.0f;
/// The colouring page's pens have glided in and its outline is prepared by then.
constexpr float kPaintSettleSeconds = 3.5f;
/// Balloons are on their way up this long after the last piece went home.
constexpr float kCelebrationStartSeconds = 1.0f;
/// The dragged piece circles its starting point at this share of the screen height.
constexpr float kDragRadius = 0.12f;
/// One turn of the drag or the painting finger takes this many frames.
constexpr int kFramesPerTurn = 90;

struct Page {
    const char* name;
    const char* label;
    double goal;  ///< the most the page's frame may cost, as a multiple of the peer's
};

const Page kPages[] = {
    {"menu", "idle menu", 0.1},
    {"puzzle", "puzzle, dragging a piece", 2.0},
    {"celebration", "celebration", 3.0},
    {"paint", "colouring page, painting", 2.0},
};

double processSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double wallSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

/// The peer: a clear and one full-screen quad of a window-sized RGBA texture, blended as sprites are.
class PeerLayer final {
public:
    bool init() {
        const char* vertex =
            "attribute vec2 a_position;\nvarying vec2 v_uv;\n"
            "void main() { v_uv = a_position * 0.5 + 0.5; gl_Position = vec4(a_position, 0.0, 1.0); }\n";
        const char* fragment =
            "precision mediump float;\nvarying vec2 v_uv;\nuniform sampler2D u_texture;\n"
            "void main() { gl_FragColor = texture2D(u_texture, v_uv); }\n";
        m_program = glCreateProgram();
        glAttachShader(m_program, compile(GL_VERTEX_SHADER, vertex));
        glAttachShader(m_program, compile(GL_FRAGMENT_SHADER, fragment));
        glBindAttribLocation(m_program, 0, "a_position");
        glLinkProgram(m_program);
        GLint linked = 0;
        glGetProgramiv(m_program, GL_LINK_STATUS, &linked);
        // A picture with some transparency, as a layer of a page has.
        std::vector<unsigned char> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                unsigned char* p = &pixels[(static_cast<size_t>(y) * kWidth + x) * 4];
                p[0] = static_cast<unsigned char>(x * 255 / kWidth);
                p[1] = static_cast<unsigned char>(y * 255 / kHeight);
                p[2] = 128;
                p[3] = static_cast<unsigned char>(160 + (x + y) % 96);
            }
        }
        glGenTextures(1, &m_texture);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        static const float quad[] = {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
        glGenBuffers(1, &m_buffer);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
        glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
        return linked == GL_TRUE && glGetError() == GL_NO_ERROR;
    }

    void draw() const {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, kWidth, kHeight);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_STENCIL_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        glUseProgram(m_program);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
        for (GLuint i = 1; i < 8; ++i) glDisableVertexAttribArray(i);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }

private:
    static GLuint compile(GLenum kind, const char* source) {
        const GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        return shader;
    }

    GLuint m_program = 0;
    GLuint m_texture = 0;
    GLuint m_buffer = 0;
};

/// What the finger does on each measured frame of a page.
class PagePlay {
public:
    virtual ~PagePlay() = default;
    /// Goes to the page and gets it into the state measured; false when that failed (logged).
    virtual bool reach(app::DemoDriver& demo) = 0;
    /// The touch of measured frame `frame` (none for a page left alone).
    virtual void input(app::DemoDriver& demo, int frame) {}
};

engine::Vec2 onCircle(const engine::Vec2& centre, float radius, int frame) {
    const float angle = 6.2831853f * static_cast<float>(frame % kFramesPerTurn) / kFramesPerTurn;
    return centre + engine::Vec2(std::cos(angle), std::sin(angle)) * radius;
}

template <typename Page>
Page* runPage(app::DemoDriver& demo, SceneTypes type) {
    engine::Stage::sharedInstance().replaceScene(GameManager::sharedInstance()->getScene(type, false));
    return demo.waitFor<Page>(kPageTimeoutSeconds);
}

class IdleMenu final : public PagePlay {
public:
    bool reach(app::DemoDriver& demo) override {
        return runPage<mainPageLayer>(demo, SceneMainMenu) != nullptr && demo.waitSeconds(kMenuSettleSeconds);
    }
};

puzzlePageLayer* reachPuzzle(app::DemoDriver& demo) {
    GameManager::sharedInstance()->setKey(kPicture);
    puzzlePageLayer* page = runPage<puzzlePageLayer>(demo, ScenePuzzle);
    if (page == nullptr) return nullptr;
    if (!demo.waitUntil([page] { return page->isInputReady(); }, kPageTimeoutSeconds)) return nullptr;
    return demo.waitSeconds(0.5f) ? page : nullptr;
}

class PuzzleDrag final : public PagePlay {
public:
    bool reach(app::DemoDriver& demo) override {
        puzzlePageLayer* page = reachPuzzle(demo);
        if (page == nullptr) return false;
        // The piece farthest from home: circling its start never brings it near enough to snap.
        KORVA_TouchObjectShadow* chosen = nullptr;
        float farthest = -1.0f;
        for (KORVA_TouchObjectShadow* piece : page->getPieces()) {
            const float away = piece->getPosition().distance(piece->getFinalPosition());
            if (!piece->getLocked() && away > farthest) {
                farthest = away;
                chosen = piece;
            }
        }
        if (chosen == nullptr) return false;
        m_radius = demo.winSize().height * kDragRadius;
        m_centre = chosen->getPosition() - engine::Vec2(m_radius, 0.0f);
        demo.touch(0, chosen->getPosition(), engine::TouchPhase::Began);
        return demo.step() && page->getDraggedPiece() != nullptr;
    }
    void input(app::DemoDriver& demo, int frame) override {
        demo.touch(0, onCircle(m_centre, m_radius, frame), engine::TouchPhase::Moved);
    }

private:
    engine::Vec2 m_centre;
    float m_radius = 0.0f;
};

class Celebration final : public PagePlay {
public:
    bool reach(app::DemoDriver& demo) override {
        puzzlePageLayer* page = reachPuzzle(demo);
        if (page == nullptr) return false;
        return demo.solvePuzzle(*page) && demo.waitSeconds(kCelebrationStartSeconds);
    }
};

class Painting final : public PagePlay {
public:
    bool reach(app::DemoDriver& demo) override {
        GameManager::sharedInstance()->setKey(kPicture);
        PaintPageLayer* page = runPage<PaintPageLayer>(demo, ScenePaint);
        if (page == nullptr || !demo.waitSeconds(kPaintSettleSeconds)) return false;
        const KORVA_MaskedPaintNode* canvas = page->getCanvas();
        const engine::Size size = canvas->getContentSize();
        const engine::Vec2 low = canvas->convertToWorldSpace(engine::Vec2());
        const engine::Vec2 high = canvas->convertToWorldSpace(engine::Vec2(size.width, size.height));
        m_centre = (low + high) * 0.5f;
        m_radius = std::min(high.x - low.x, high.y - low.y) * 0.3f;
        demo.touch(0, onCircle(m_centre, m_radius, 0), engine::TouchPhase::Began);
        return demo.step();
    }
    void input(app::DemoDriver& demo, int frame) override {
        // A circle that slowly widens and narrows: every frame lays new paint.
        const float radius = m_radius * (0.6f + 0.4f * std::sin(static_cast<float>(frame) * 0.05f));
        demo.touch(0, onCircle(m_centre, radius, frame), engine::TouchPhase::Moved);
    }

private:
    engine::Vec2 m_centre;
    float m_radius = 0.0f;
};

std::unique_ptr<PagePlay> playFor(const std::string& name) {
    if (name == "menu") return std::make_unique<IdleMenu>();
    if (name == "puzzle") return std::make_unique<PuzzleDrag>();
    if (name == "celebration") return std::make_unique<Celebration>();
    if (name == "paint") return std::make_unique<Painting>();
    return nullptr;
}

/// One child: the page and the peer, frame about frame. Prints "RESULT gameCpu gameWall peerCpu peerWall"
/// in milliseconds; under callgrind each side's frames are also dumped as parts "game" and "peer".
int runChild(const std::string& name, int frames) {
    std::unique_ptr<PagePlay> play = playFor(name);
    if (!play) return 2;
    engine::setLogLevel(engine::LogLevel::Error);
    platform::DesktopHost host;
    platform::HostConfig config;
    config.width = kWidth;
    config.height = kHeight;
    config.headless = true;
    if (!host.open(config)) return 1;
    engine::FileUtils::sharedInstance().addSearchPath(build_settings::kAssetsDir);
    PeerLayer peer;
    int code = 1;
    {
        app::GameSession session;
        if (session.start([&host](engine::Application& game) { return host.launch(game); }) && peer.init()) {
            app::DemoDriver demo(host, "");
            engine::Stage& stage = engine::Stage::sharedInstance();
            const double interval = stage.getAnimationInterval();
            stage.setAnimationInterval(kReachInterval);
            const bool reached = play->reach(demo);
            stage.setAnimationInterval(interval);
            if (reached) {
                CALLGRIND_START_INSTRUMENTATION;
                std::vector<double> gameCpu, gameWall, peerCpu, peerWall;
                auto timed = [](const auto& frame, std::vector<double>& cpu, std::vector<double>& wall,
                                bool counted) {
                    if (counted) CALLGRIND_TOGGLE_COLLECT;
                    const double cpu0 = processSeconds(), wall0 = wallSeconds();
                    frame();
                    glFinish();
                    if (counted) CALLGRIND_TOGGLE_COLLECT;
                    cpu.push_back((processSeconds() - cpu0) * 1000.0);
                    wall.push_back((wallSeconds() - wall0) * 1000.0);
                };
                auto gameFrame = [&](int i) {
                    return [&, i] {
                        play->input(demo, i);
                        host.stepFixedFrame();
                    };
                };
                auto peerFrame = [&] {
                    peer.draw();
                    host.swapBuffers();
                };
                std::vector<double> unusedCpu, unusedWall;
                for (int i = 0; i < kWarmupFrames; ++i) {
                    timed(gameFrame(i), unusedCpu, unusedWall, false);
                    timed(peerFrame, unusedCpu, unusedWall, false);
                }
                // Under callgrind each side is one counted stretch; natively they alternate frame by frame.
                if (RUNNING_ON_VALGRIND) {
                    CALLGRIND_ZERO_STATS;
                    for (int i = 0; i < frames; ++i)
                        timed(gameFrame(kWarmupFrames + i), gameCpu, gameWall, true);
                    CALLGRIND_DUMP_STATS_AT("game");
                    for (int i = 0; i < frames; ++i) timed(peerFrame, peerCpu, peerWall, true);
                    CALLGRIND_DUMP_STATS_AT("peer");
                } else {
                    for (int i = 0; i < frames; ++i) {
                        timed(gameFrame(kWarmupFrames + i), gameCpu, gameWall, false);
                        timed(peerFrame, peerCpu, peerWall, false);
                    }
                }
                std::printf("RESULT %.4f %.4f %.4f %.4f\n", median(gameCpu), median(gameWall),
                            median(peerCpu), median(peerWall));
                std::fflush(stdout);
                code = 0;
            } else {
                std::fprintf(stderr, "framecost_bench: the %s page could not be reached\n", name.c_str());
            }
        }
        session.suspend();
    }
    host.close();
    return code;
}

// ---- the parent

struct Result {
    bool ok = false;
    double gameCpu = 0.0, gameWall = 0.0, peerCpu = 0.0, peerWall = 0.0;
    double gameInstructions = 0.0, peerInstructions = 0.0;  ///< per frame; 0 when not counted
};

/// Runs `argv` with a fresh home folder; its standard output, or "" when it failed.
std::string runAndRead(const std::vector<std::string>& argv, const std::string& home, bool rasteriseInline) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return "";
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        if (freopen("/dev/null", "w", stderr) == nullptr) _exit(126);
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
        setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Two rasteriser threads natively (as the tests run: the machine is shared); none under
        // callgrind, so every instruction is counted on one thread in the same order each run.
        setenv("LP_NUM_THREADS", rasteriseInline ? "0" : "2", rasteriseInline ? 1 : 0);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(pipeFds[1]);
    std::string out;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "";
    return out;
}

/// The instructions of the dumped part named `part` among callgrind's files `base`.N.
double partInstructions(const std::string& base, const std::string& part) {
    for (int n = 1; n < 10; ++n) {
        std::ifstream file(base + "." + std::to_string(n));
        if (!file) break;
        std::string line;
        bool matches = false;
        double total = 0.0;
        while (std::getline(file, line)) {
            if (line.rfind("desc: Trigger:", 0) == 0) matches = line.find(": " + part) != std::string::npos;
            if (line.rfind("summary:", 0) == 0 || line.rfind("totals:", 0) == 0)
                total = std::atof(line.substr(line.find(':') + 1).c_str());
        }
        if (matches) return total;
    }
    return 0.0;
}

bool haveValgrind() {
    return std::system("valgrind --version >/dev/null 2>&1") == 0;
}

/// The times of one page, from a child of its own.
bool measureTimes(const std::string& self, const Page& page, int frames, Result& result) {
    char pattern[] = "/tmp/moonfable-framecost-XXXXXX";
    const char* folder = mkdtemp(pattern);
    if (folder == nullptr) return false;
    const std::string out = runAndRead({self, "--page", page.name, std::to_string(frames)}, folder, false);
    const size_t at = out.find("RESULT ");
    if (at != std::string::npos) {
        std::istringstream fields(out.substr(at + 7));
        fields >> result.gameCpu >> result.gameWall >> result.peerCpu >> result.peerWall;
        result.ok = static_cast<bool>(fields);
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return result.ok;
}

/// The instructions per frame of every page, from children under callgrind run side by side: counts
/// do not depend on what else the machine does.
void countInstructions(const std::string& self, std::vector<Result>& results) {
    struct Child {
        pid_t pid = -1;
        std::string home;
    };
    std::vector<Child> children(results.size());
    for (size_t i = 0; i < results.size(); ++i) {
        char pattern[] = "/tmp/moonfable-framecost-XXXXXX";
        const char* folder = mkdtemp(pattern);
        if (folder == nullptr) continue;
        children[i].home = folder;
        children[i].pid = fork();
        if (children[i].pid == 0) {
            const std::string base = children[i].home + "/callgrind.out";
            const std::string out = runAndRead({"valgrind", "--tool=callgrind", "--instr-atstart=no",
                                                "--collect-atstart=no", "--callgrind-out-file=" + base, self,
                                                "--page", kPages[i].name, std::to_string(kCountedFrames)},
                                               children[i].home, true);
            _exit(out.empty() ? 1 : 0);
        }
    }
    for (size_t i = 0; i < results.size(); ++i) {
        if (children[i].pid <= 0) continue;
        int status = 0;
        const bool ok = waitpid(children[i].pid, &status, 0) == children[i].pid && WIFEXITED(status) &&
                        WEXITSTATUS(status) == 0;
        const std::string base = children[i].home + "/callgrind.out";
        if (ok) {
            results[i].gameInstructions = partInstructions(base, "game") / kCountedFrames;
            results[i].peerInstructions = partInstructions(base, "peer") / kCountedFrames;
        }
        std::error_code ignored;
        std::filesystem::remove_all(children[i].home, ignored);
    }
}

double ratio(double a, double b) {
    return b > 0.0 ? a / b : 0.0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "--page") == 0)
        return runChild(argv[2], std::max(1, std::atoi(argv[3])));
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultFrames;
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    std::vector<Result> results(std::size(kPages));
    bool allOk = true;
    for (size_t i = 0; i < results.size(); ++i)
        allOk = measureTimes(self, kPages[i], frames, results[i]) && allOk;
    const bool count = haveValgrind();
    if (count) countInstructions(self, results);

    std::printf("frame cost at %dx%d headless: medians of %d frames, each paired with a peer frame\n", kWidth,
                kHeight, frames);
    std::printf("(peer: a clear and one full-screen blended textured layer; instructions: %s)\n",
                count ? "callgrind, 20 frames" : "valgrind not installed, skipped");
    std::printf("%-28s %9s %9s %13s | %7s %7s %7s %6s\n", "page", "cpu ms", "wall ms", "instr/frame", "cpu x",
                "wall x", "instr x", "goal");
    for (size_t i = 0; i < results.size(); ++i) {
        const Result& r = results[i];
        if (!r.ok) {
            std::printf("%-28s failed\n", kPages[i].label);
            continue;
        }
        std::printf("%-28s %9.2f %9.2f %13.0f | %7.3f %7.3f %7.3f %6.1f\n", kPages[i].label, r.gameCpu,
                    r.gameWall, r.gameInstructions, ratio(r.gameCpu, r.peerCpu),
                    ratio(r.gameWall, r.peerWall), ratio(r.gameInstructions, r.peerInstructions),
                    kPages[i].goal);
        std::printf("%-28s %9.2f %9.2f %13.0f\n", "  its peer", r.peerCpu, r.peerWall, r.peerInstructions);
    }
    return allOk ? 0 : 1;
}
