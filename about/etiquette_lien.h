// A label that works as a link: a click, Enter or Space opens it, and assistive tools see a link.
#pragma once

#include <QLabel>

namespace vz {

// Tab reaches it, Enter or Space opens it as a click does, and it is framed only while
// it has the focus, which a click never gives it. Its look is a label's: the caller
// chooses the font and colours.
class EtiquetteLien final : public QLabel {
    Q_OBJECT
public:
    explicit EtiquetteLien(const QString& texte, QWidget* parent = nullptr);

    // What a click, the keys and a tool's press action all do.
    void Activer();

signals:
    void Active();

protected:
    void keyPressEvent(QKeyEvent* evenement) override;
    void mouseReleaseEvent(QMouseEvent* evenement) override;
    void paintEvent(QPaintEvent* evenement) override;
};

} // namespace vz
