#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// MD5 (RFC 1321), for the one place a file format asks for it: the identifier of a JPEG's
// extended XMP packet is its MD5 digest. Not for anything that needs a secure hash.
//
// Threading: pure functions.
namespace Md5 {

std::array<uint8_t, 16> Digest(const uint8_t* data, size_t size);

// The digest as 32 upper-case hexadecimal digits.
std::string UpperHex(const uint8_t* data, size_t size);

} // namespace Md5
