/*
 * Turns bytes into base64 text and back, both ways shifting the input through a bit accumulator
 * and sharing one alphabet table.
 */
#pragma once

// Standard base64 (RFC 4648, with padding), as GLib writes it in Ardour's session files.
#include <optional>
#include <string>

class Base64Text {
public:
    static std::string Encode(const std::string& bytes)
    {
        std::string text;
        // Bits already written stay above the waiting ones until they shift out; the mask ignores
        // them.
        unsigned value = 0;
        int bits = 0;
        // Unsigned, so a byte above 0x7f is not sign-extended over the waiting bits.
        for (const unsigned char byte : bytes) {
            value = (value << 8) | byte;
            bits += 8;
            while (bits >= 6) {
                bits -= 6;
                text += kAlphabet[(value >> bits) & 0x3f];
            }
        }
        // For the single byte 0x4d, T is out and 01 remains: padded to 010000 it gives Q, so TQ==.
        if (bits > 0)
            text += kAlphabet[(value << (6 - bits)) & 0x3f];
        while (text.size() % 4 != 0)
            text += '=';
        return text;
    }

    // Whitespace is skipped; any other character outside the alphabet makes it no base64.
    static std::optional<std::string> Decode(const std::string& text)
    {
        std::string bytes;
        unsigned value = 0;
        int bits = 0;
        for (const char character : text) {
            if (character == '=' || character == '\n' || character == '\r' || character == ' ')
                continue;
            // Length 64 leaves out the terminating null, so a null character is refused.
            const char* found = std::char_traits<char>::find(kAlphabet, 64, character);
            if (found == nullptr)
                return std::nullopt;
            value = (value << 6) | static_cast<unsigned>(found - kAlphabet);
            bits += 6;
            if (bits >= 8) {
                bits -= 8;
                bytes += static_cast<char>((value >> bits) & 0xff);
            }
        }
        // Leftover bits are dropped: TQ== carries 12, giving one byte.
        return bytes;
    }

private:
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
};
