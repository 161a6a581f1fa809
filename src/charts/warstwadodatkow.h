#pragma once
// What the sensor chart paints over its series after every drawing: the pin line, alarm limit lines,
// notification squares, the darkened time outside deliveries, band captions and the markers of the
// selected and pinned samples. A layer of the chart itself, so a print or an image has it too.

#include <qcustomplot.h>

class TFWykres;

class WarstwaDodatkow : public QCPLayerable {
public:
    explicit WarstwaDodatkow(TFWykres& okno);

protected:
    void applyDefaultAntialiasingHint(QCPPainter* painter) const override;
    void draw(QCPPainter* painter) override;
    QRect clipRect() const override;

private:
    TFWykres& okno_;
};
