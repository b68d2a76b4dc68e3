// Font names of the design to installed faces, resolved once per name.
#include "polices.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

#include <map>
#include <string>

namespace vz {

namespace {

struct Correspondance {
    std::string_view nom;
    const char* face;
    QFont::StyleHint genre;
};

constexpr Correspondance kCorrespondances[] = {
    {"MS Sans Serif", "Liberation Sans", QFont::SansSerif},
    {"Roman", "Liberation Serif", QFont::Serif},
    {"Script", "Dancing Script", QFont::Cursive},
    {"Lucida Handwriting", "Dancing Script", QFont::Cursive},
};

QString Resoudre(std::string_view nom)
{
    QString face = QString::fromUtf8(nom.data(), static_cast<qsizetype>(nom.size()));
    QFont::StyleHint genre = QFont::AnyStyle;
    for (const Correspondance& c : kCorrespondances) {
        if (c.nom == nom) {
            face = QString::fromLatin1(c.face);
            genre = c.genre;
        }
    }
    // The list, not hasFamily(): that one first runs the name through fontconfig's
    // substitution rules, a cost of millions of instructions per name at start-up,
    // and the faces above are real family names that need no alias.
    if (QFontDatabase::families().contains(face, Qt::CaseInsensitive))
        return face;
    // Not installed: take what the font matcher offers for the kind of face.
    QFont repli(face);
    repli.setStyleHint(genre);
    return QFontInfo(repli).family();
}

} // namespace

QString FamillePolice(std::string_view nom)
{
    static std::map<std::string, QString, std::less<>> connues;
    auto it = connues.find(nom);
    if (it == connues.end())
        it = connues.emplace(std::string(nom), Resoudre(nom)).first;
    return it->second;
}

QFont Police(std::string_view nom, double points, bool gras, bool italique)
{
    QFont police(FamillePolice(nom));
    police.setPointSizeF(points);
    police.setBold(gras);
    police.setItalic(italique);
    return police;
}

} // namespace vz
