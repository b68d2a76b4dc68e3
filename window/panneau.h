// The score panel fraScore: its labels and buttons at their design places, shown from the model.
#pragma once

#include "platform/echelle.h"
#include "rules/grille.h"

#include <QAbstractButton>
#include <QFrame>
#include <QString>

#include <optional>

class QLabel;
class QPushButton;

namespace vz {

// A button that shows a picture and no caption (the panel's close button).
class BoutonImage : public QAbstractButton {
    Q_OBJECT

public:
    // The picture at `chemin` is read when the button is first painted: the statistics'
    // close button shows only in that view, and start-up does not pay for it.
    BoutonImage(QString chemin, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString chemin_;
    std::optional<Image> image_;
};

class PanneauScore : public QFrame {
    Q_OBJECT

public:
    explicit PanneauScore(QWidget* parent = nullptr);

    // Visibility, height of the view, captions and which of the score line and "OK"
    // show, all from the model. The layout owns left, top and width.
    void Afficher(const Grille& g);

    // Every control's place, size and font at this fraction of the design's, 1 unless
    // the window is too small for the design's panel. The layout owns left, top and
    // width of the panel itself and the close button's left.
    void DefinirEchelle(double echelle);
    double Echelle() const { return echelle_; }

    // The title, and the values on show as a screen reader reads them: "Score 312,
    // meilleur score 312, score moyen 312, 1 partie jouée", in the end-of-game view after
    // the points of the group that ended the game ("6 points gagnés. Score 312, …").
    QString Titre() const;
    QString Resume() const;

    QLabel* lblMessage;
    QLabel* Label3;
    QLabel* lblScore;
    QLabel* Label4;
    QLabel* lblBest;
    QLabel* Label5;
    QLabel* lblMoyenne;
    QLabel* Label6;
    QLabel* lblParties;
    QPushButton* cmdRetour;
    QPushButton* cmdNew;
    QPushButton* cmdQuit;
    BoutonImage* cmdCloseStat;

protected:
    // Keys the focused button leaves: Enter presses it as Space does; Escape is "OK" in
    // the statistics view and the close button in the end-of-game view.
    void keyPressEvent(QKeyEvent* event) override;

private:
    DessinAEchelle dessin_;       // every control as designed
    double echelle_ = 1;
    int hautMessage_ = 720;       // twips: the message's box, taller with a second line
    int hauteurMessage_ = 495;
    void PlacerMessage();
    QString titre_;               // the message as plain text
    QString pointsVus_;           // the Selection box's last points during play
    QString pointsDernierGroupe_; // and those of the group that ended the game
    bool vueFin_ = false;         // the end-of-game view was on show at the last refresh
};

} // namespace vz
