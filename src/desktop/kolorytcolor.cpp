/*
 * Splits a stored colour number into red, green and blue for painting or, when the number is
 * negative, looks the colour up in the application's current palette.
 */
#include "kolorytcolor.h"

#include <QGuiApplication>
#include <QPalette>

QColor KolorDoMalowania(int32_t kolor) {
    if (kolor < 0) {
        // System colours: the low byte numbers the system's colour entry.
        const QPalette p = QGuiApplication::palette();
        switch (kolor & 0xFF) {
        case 5: return p.color(QPalette::Base);             // window
        case 8: return p.color(QPalette::Text);             // window text
        case 13: return p.color(QPalette::Highlight);
        case 14: return p.color(QPalette::HighlightedText);
        case 15: return p.color(QPalette::Button);          // button face
        case 18: return p.color(QPalette::ButtonText);
        default: return p.color(QPalette::Window);
        }
    }
    const auto k = static_cast<uint32_t>(kolor);
    // Red is the lowest byte: clNavy, 0x00800000, gives red 0, green 0, blue 128.
    return QColor(int(k & 0xFF), int((k >> 8) & 0xFF), int((k >> 16) & 0xFF));
}
