// A call into an operation of the game object that another screen of the table provides (the
// tile pictures, the seat panels, the option bar, the ceremonies). While that screen is not part
// of the build the call is not made and the fallback value stands in for its result, so that the
// loading and the scene run with whatever screens exist.
#pragma once

#include <cstdint>
#include <type_traits>

// ZARN_PART_CALL(game, fallback, Operation(args)): the operation's result as an int32_t (1 for an
// operation without a result), or the fallback when the game object has no such operation.
#define ZARN_PART_CALL(GAME, FALLBACK, ...)                                                        \
    ([&]<class ZarnGame_>(ZarnGame_& zarnGame_) -> int32_t {                                       \
        if constexpr (requires { zarnGame_.__VA_ARGS__; }) {                                       \
            if constexpr (std::is_void_v<decltype(zarnGame_.__VA_ARGS__)>) {                       \
                zarnGame_.__VA_ARGS__;                                                             \
                return 1;                                                                          \
            } else {                                                                               \
                return static_cast<int32_t>(zarnGame_.__VA_ARGS__);                                \
            }                                                                                      \
        } else {                                                                                   \
            return (FALLBACK);                                                                     \
        }                                                                                          \
    }(GAME))
