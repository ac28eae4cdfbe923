/** @file LazyLibrary.h A shared library opened the first time one of its functions is called.
 *
 * The game's start pays the dynamic loader for every library linked in, and for the libraries those
 * bring, before main even runs: curl and its TLS chain, the mixer and its codecs, cairo. None is needed
 * for the first frame. Their functions are therefore defined in small files of ours (one per
 * library, with the library's own header, so a wrong signature does not compile) that look each one
 * up here on its first call and call through. The library itself is opened then, once, with its own
 * symbols kept to itself (RTLD_LOCAL).
 *
 *     engine::LazyLibrary& curl() { static engine::LazyLibrary library("curl", {"libcurl.so.4"}); return
 * library; } MOONFABLE_LAZY_FUNCTION(curl(), CURL*, curl_easy_init, (), (), nullptr)
 *
 * A library that cannot be opened, or a function it lacks, is logged once; calls then answer the
 * failure value given, which the caller already handles (no sound, no transfer, no printing). Any
 * thread: opening is done once under a lock. The objects live until exit.
 */
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace engine {

class LazyLibrary final {
public:
    /// `name` for the log; `sonames` tried in order.
    LazyLibrary(std::string name, std::vector<std::string> sonames);
    LazyLibrary(const LazyLibrary&) = delete;
    LazyLibrary& operator=(const LazyLibrary&) = delete;

    /// The address of function `symbol`, opening the library first if needed; nullptr when the library
    /// or the function is missing (logged once).
    void* find(const char* symbol);
    bool isOpen() const;  ///< whether a call has opened it already (for checks of the start's cost)

private:
    void open();

    std::string m_name;
    std::vector<std::string> m_sonames;
    std::once_flag m_once;
    void* m_handle = nullptr;
};

}  // namespace engine

/// Defines the C function `name` with `params` to call the same function of `library` with `args`,
/// or to answer `failure` when that cannot be found. `ret` may be void (then `failure` is empty).
#define MOONFABLE_LAZY_FUNCTION(library, ret, name, params, args, failure)                  \
    extern "C" ret name params {                                                            \
        using Function = ret(*) params;                                                     \
        static const Function function = reinterpret_cast<Function>((library).find(#name)); \
        if (function == nullptr) return failure;                                            \
        return function args;                                                               \
    }
