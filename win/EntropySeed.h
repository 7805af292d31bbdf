#pragma once

#include <cstdint>

namespace qordale {

// A seed from the system's cryptographic random source, for the random pick. Older
// mingw runtimes made std::random_device deterministic, so it is not used.
std::uint64_t EntropySeed();

}  // namespace qordale
