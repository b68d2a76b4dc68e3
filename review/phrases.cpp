// The review's sentences in French.
#include "phrases.h"

#include "rules/grille.h"
#include "rules/francais.h"

#include <cstdlib>

namespace vz {

namespace {

// Singular for -1, 0 and 1, plural otherwise: 0 gives "0 point", 12 gives "12 points".
QString Points(int n)
{
    return Nombre(n) + (std::abs(n) > 1 ? QStringLiteral(" points") : QStringLiteral(" point"));
}

// French puts a space before ":" and ";"; a no-break one, so that a wrapped line never
// begins with the sign.
QString Typographie(QString texte)
{
    // Only a space directly before the sign is replaced, so " : " becomes a no-break space, then
    // ":", then a normal space.
    texte.replace(QStringLiteral(" :"), QString(QChar(0x00A0)) + QLatin1Char(':'));
    texte.replace(QStringLiteral(" ;"), QString(QChar(0x00A0)) + QLatin1Char(';'));
    return texte;
}

} // namespace

// Inserts a no-break space every three digits, counted from the right: for 1234567, i is 4 then 1,
// giving "1 234 567"; the sign is added after grouping.
QString Nombre(int n)
{
    QString chiffres = QString::number(std::abs(n));
    for (int i = chiffres.size() - 3; i > 0; i -= 3)
        chiffres.insert(i, QChar(0x00A0));
    return n < 0 ? QStringLiteral("-") + chiffres : chiffres;
}

QString Figures(Groupe g)
{
    // A colour outside 1..5 falls back to a plain count with no colour named.
    const int c = g.couleur >= 1 && g.couleur <= 5 ? g.couleur : 0;
    if (c == 0)
        return QString::number(g.taille) + (g.taille > 1 ? QStringLiteral(" figures") : QStringLiteral(" figure"));
    return QString::fromStdString(CompteFigures(g.taille, c));
}

QString Duree(double secondes)
{
    // Truncates toward zero and pads seconds to two digits: 125.9 gives "2 min 05 s".
    const long long s = static_cast<long long>(secondes);
    if (s < 60)
        return QStringLiteral("%1 s").arg(s);
    return QStringLiteral("%1 min %2 s").arg(Nombre(static_cast<int>(s / 60))).arg(s % 60, 2, 10, QLatin1Char('0'));
}

// An exact value is stated as such whatever the time spent; otherwise anything under a second gets
// its own wording.
QString Certitude(bool exacte, double secondes)
{
    if (exacte)
        return QStringLiteral("exacte");
    if (secondes < 1)
        return QStringLiteral("trouvée en moins d'une seconde de recherche");
    return QStringLiteral("trouvée en %1 de recherche").arg(Duree(secondes));
}

// Row and column are counted from 1; with kColonnes at 11, cell 47 reads "(5,4)".
QString PhraseLigneCoup(const LigneCoup& l)
{
    QString texte = QStringLiteral("%1 %2 (%3,%4), %5, %6")
                        .arg(l.branche ? QStringLiteral("Variante, coup") : QStringLiteral("Coup"))
                        .arg(l.numero)
                        .arg(l.cellule / kColonnes + 1)
                        .arg(l.cellule % kColonnes + 1)
                        .arg(QString::fromUtf8(NomCouleur(l.couleur, 1)), Points(l.points));
    // A move not yet valued stops here, with no loss, mark or certainty.
    if (!l.perte)
        return Typographie(texte + QStringLiteral(", revue en cours."));
    texte += QStringLiteral(", perte %1").arg(Nombre(*l.perte));
    // The mark follows the loss after " : ", which Typographie then binds to it.
    if (l.marque != Marque::aucune)
        texte += QStringLiteral(" : ") + QString::fromUtf8(NomMarque(l.marque));
    return Typographie(texte + QStringLiteral(", valeur %1.").arg(Certitude(l.exacte, l.secondes)));
}

QString TexteLigneCoup(const LigneCoup& l)
{
    // The mark first, the points and the loss as "+12 −104": a row too long for the column
    // is cut at its end, where only the certainty stands.
    const QString point = QStringLiteral(" · ");
    // A variante's row is indented by four spaces before its number.
    QString texte = (l.branche ? QStringLiteral("    ") : QString()) + QString::number(l.numero) + point;
    // The mark is shown only once the move is valued and marked.
    if (l.perte && l.marque != Marque::aucune)
        texte += QString::fromUtf8(NomMarque(l.marque)) + point;
    texte += QStringLiteral("(%1,%2) %3 +%4")
                 .arg(l.cellule / kColonnes + 1)
                 .arg(l.cellule % kColonnes + 1)
                 .arg(QString::fromUtf8(NomCouleur(l.couleur, 1)), Nombre(l.points));
    if (!l.perte)
        return texte + point + QStringLiteral("…");
    // U+2212, the minus sign, stands before the loss, which Nombre groups like the points.
    texte += QLatin1Char(' ') + QChar(0x2212) + Nombre(*l.perte);
    // The certainty is shortened here: "exacte", "< 1 s" or a Duree.
    return texte + point +
           (l.exacte ? QStringLiteral("exacte") : l.secondes < 1 ? QStringLiteral("< 1 s") : Duree(l.secondes));
}

// A removal of n figures scores n × (n − 1): a group of 5 reads "20 points".
QString PhraseCoup(int numero, int nombre, Groupe pris, const recherche::CoupRevu* valeurs, Groupe mieux,
                   bool recherche)
{
    // A move of the search's line ("Voir la suite") is the search's, not the player's.
    QString texte = (recherche ? QStringLiteral("Coup %1 sur %2 : la recherche prend %3, %4.")
                               : QStringLiteral("Coup %1 sur %2 : vous avez pris %3, %4."))
                        .arg(numero)
                        .arg(nombre)
                        .arg(Figures(pris), Points(pris.taille * (pris.taille - 1)));
    if (!valeurs)
        return Typographie(texte + QStringLiteral(" La revue de ce coup est en cours."));
    const QString sure = QStringLiteral(" Valeur %1.").arg(Certitude(valeurs->exacte, valeurs->secondes));
    // A move that lost nothing gets the value it kept, valeurs->avant, instead of a cost.
    if (valeurs->Perte() <= 0)
        return Typographie(texte + QStringLiteral(" Ce coup n'a rien coûté : il gardait les %1 possibles.")
                                       .arg(Points(valeurs->avant)) + sure);
    // The better move is named only when its group is known, that is when mieux.taille is
    // positive.
    const QString meilleur = mieux.taille > 0 ? QStringLiteral("Le meilleur coup, %1,").arg(Figures(mieux))
                                              : QStringLiteral("Un meilleur coup");
    return Typographie(texte + QStringLiteral(" %1 gardait %2 possibles ; ce coup en a coûté %3.")
                                   .arg(meilleur, Points(valeurs->avant), Nombre(valeurs->Perte())) + sure);
}

// A finished game gives its score as a bare number including the bonus; an unfinished one gives it
// as points, plus the best still possible when reste is known.
QString PhraseFin(int nombre, int score, bool finie, std::optional<int> reste, bool variante)
{
    const QString coups = nombre > 1 ? QStringLiteral("%1 coups").arg(nombre) : QStringLiteral("%1 coup").arg(nombre);
    if (finie)
        return Typographie((variante ? QStringLiteral("Fin de la variante après %1 : score %2, bonus compris.")
                                     : QStringLiteral("Fin de la partie après %1 : score %2, bonus compris."))
                               .arg(coups, Nombre(score)));
    QString texte = (variante ? QStringLiteral("La variante s'arrête après %1, à %2.")
                              : QStringLiteral("La partie s'arrête après %1, à %2."))
                        .arg(coups, Points(score));
    if (reste)
        texte += QStringLiteral(" Le meilleur score encore possible était %1.").arg(Nombre(*reste));
    return texte;
}

// With no move numbered or no loss above zero, the sentence says no move cost anything.
QString PhraseRevueFinie(bool arretee, int numero, int perte)
{
    const QString debut = arretee ? QStringLiteral("Revue arrêtée") : QStringLiteral("Revue terminée");
    if (numero <= 0 || perte <= 0)
        return Typographie(debut + QStringLiteral(" : aucun coup n'a coûté de points."));
    return Typographie(debut + QStringLiteral(" : le coup le plus coûteux est le coup %1, qui a coûté %2.")
                                   .arg(numero)
                                   .arg(Points(perte)));
}

} // namespace vz
