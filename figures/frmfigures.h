// The figure-set chooser frmFigures: seven framed sets, "Choisir" each, the custom set's own pictures.
#pragma once

#include "figures/jeux.h"

#include <QDialog>
#include <QObject>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QFileDialog;
class QGroupBox;
class QLabel;
class QPushButton;

namespace vz {

class Regles;
struct Grille;
struct ModIni;

// The file-open side of the main window's common dialog. Tests put a scripted one in
// its place.
class DialogueFichier {
public:
    virtual ~DialogueFichier() = default;
    // The file name the player chose or typed; nothing when they cancel.
    virtual std::optional<QString> Ouvrir() = 0;
};

// Qt's file dialog with the single filter "Icônes (*.ico)", which lists every file whose
// name ends in "ico". It belongs to the main window and lasts as long as it, so it
// offers the file name it returned last.
class DialogueFichierQt final : public QObject, public DialogueFichier {
public:
    explicit DialogueFichierQt(QWidget* proprietaire);

    // The main window's own, created at the first need.
    static DialogueFichierQt& De(QWidget* proprietaire);

    std::optional<QString> Ouvrir() override;

    // The dialog as Ouvrir shows it, not yet shown.
    std::unique_ptr<QFileDialog> Creer() const;

    const QString& DernierNom() const { return dernier_; }

private:
    QWidget* proprietaire_;
    QString dernier_;
};

// What the chooser works on, all of it owned by the main window, which outlives it.
struct ContexteFigures {
    Grille& grille;
    Regles& regles;
    ModIni& store;
    std::function<bool()> SauveIni;    // saves every setting; false on failure, which it reports itself
    std::function<void()> Rafraichir;  // shows the model's board and background at once
    QWidget* proprietaire = nullptr;   // the main window: the chooser centres over it
    DialogueFichier* CommonDialog1 = nullptr; // null: the main window's own file dialog
};

// A picture control: shows its picture at the picture's own size, never stretched, and
// reports a left click (press and release over it).
class ControleImage final : public QWidget {
public:
    explicit ControleImage(QWidget* parent);

    void DefinirPicture(Image image);
    const Image& Picture() const { return image_; }
    // The picture drawn at this fraction of its size (a chooser shrunk to a small screen).
    void DefinirEchelle(double echelle);
    std::function<void()> Click;
    // A picture that acts takes the focus with Tab, and Space or Enter click it.
    void DefinirActivable();

protected:
    void paintEvent(QPaintEvent* evenement) override;
    void keyPressEvent(QKeyEvent* evenement) override;
    void mousePressEvent(QMouseEvent* evenement) override;
    void mouseReleaseEvent(QMouseEvent* evenement) override;

private:
    Image image_;
    double echelle_ = 1;
    bool appui_ = false;
};

class frmFigures final : public QDialog {
    Q_OBJECT

public:
    // Creating the chooser prepares the set table, the player's pictures included.
    explicit frmFigures(ContexteFigures contexte);
    ~frmFigures() override;

    const TableFigures& table() const { return table_; }

    QGroupBox* fraPersonnages(int i) const { return cadres_.at(static_cast<std::size_t>(i)); }
    // The picture control of slot 1..5 (Rouge, Vert, Bleu, Orange, Violet) in frame i.
    ControleImage* Vignette(int i, int emplacement) const;
    QPushButton* cmdChoix(int i) const { return choix_.at(static_cast<std::size_t>(i)); }
    QPushButton* cmdUndo() const { return cmdUndo_; }
    QLabel* Label1() const { return Label1_; }

    // Makes set i current, saves, re-pictures the board and closes.
    void cmdChoix_Click(int i);
    // Only the custom set's pictures act: they let the player pick a file of their own.
    void Image_Click(int i, int emplacement);
    void cmdUndo_Click();

protected:
    void keyPressEvent(QKeyEvent* evenement) override;
    void showEvent(QShowEvent* evenement) override;
    void paintEvent(QPaintEvent* evenement) override;

private:
    void CreerControles();
    // The hint under the custom set's pictures, in frame `cadre`.
    void CreerIndice(QWidget* cadre);
    // Slot n + 1 of the custom set from a file the player picks.
    void ChoixPerso(std::int16_t n);

    ContexteFigures contexte_;
    TableFigures table_;
    std::array<QGroupBox*, kJeux> cadres_{};
    std::array<std::array<ControleImage*, 6>, kJeux> images_{};
    std::array<QPushButton*, kJeux> choix_{};
    QPushButton* cmdUndo_ = nullptr;
    QLabel* Label1_ = nullptr;
};

} // namespace vz
