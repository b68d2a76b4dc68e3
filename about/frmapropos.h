// The About box frmAPropos: title and version, the rules, the undo key, the rating link.
#pragma once

#include "about/lien_vote.h"

#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

namespace vz {

class frmAPropos : public QDialog {
public:
    // The box works on the run's browser path `etat`, which outlives it, and opens the
    // rating page through `coquille`, warning through `avertisseur`.
    frmAPropos(EtatVote& etat, Coquille& coquille, Avertisseur& avertisseur, std::string dossierProgramme,
               QWidget* proprietaire = nullptr);

    QLabel* Label1() const { return Label1_; }
    QLabel* Label2() const { return Label2_; }
    QLabel* Label4() const { return Label4_; }
    QLabel* Label5() const { return Label5_; }
    QLabel* Label6() const { return Label6_; }
    QLabel* lblVote() const { return lblVote_; }
    QPushButton* cmdOK() const { return cmdOK_; }

    void lblVote_Click();
    void cmdOK_Click();

protected:
    void showEvent(QShowEvent* evenement) override;
    void paintEvent(QPaintEvent* evenement) override;

private:
    void CreerControles();
    void Form_Load();

    EtatVote& etat_;
    Coquille& coquille_;
    Avertisseur& avertisseur_;
    std::string dossierProgramme_;

    QLabel* Label1_ = nullptr;
    QLabel* Label2_ = nullptr;
    QLabel* Label4_ = nullptr;
    QLabel* Label5_ = nullptr;
    QLabel* Label6_ = nullptr;
    QLabel* lblVote_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
};

// "Voriko Zentap 1.26": the title, a blank, the major version, a full stop, then the
// minor version and the revision with nothing between them.
std::string LigneTitre();

// "de Voriko Zentap": the box, modal and centred on `proprietaire`, with the platform's
// shell functions and message boxes. The browser path it finds is kept for the run.
void AfficherAPropos(QWidget* proprietaire);

} // namespace vz
