/*
 * Maps accented letters to plain ones through a table built on first use. It then replaces, in a
 * copy of the text, each character the table holds.
 */
#include "funcaoRemoverAcentos.h"

#include <QHash>

namespace {

const QHash<QChar, QChar>& tabela() {
    // A function-local static is initialised once, thread-safely under C++11, on the first call to
    // tabela().
    static const QHash<QChar, QChar> t = [] {
        QHash<QChar, QChar> h;
        const struct {
            const char16_t* letras;
            char16_t vira;
        } grupos[] = {
            {u"áàâäã", u'a'}, {u"éèêë", u'e'}, {u"íìîï", u'i'},  {u"óòôöõ", u'o'}, {u"úùûü", u'u'},
            {u"ñ", u'n'},     {u"ç", u'c'},    {u"ÁÀÂÄÃ", u'A'}, {u"ÉÈÊË", u'E'},  {u"ÍÌÎÏ", u'I'},
            {u"ÓÒÔÖÕ", u'O'}, {u"ÚÙÛÜ", u'U'}, {u"Ñ", u'N'},     {u"Ç", u'C'},
        };
        for (const auto& g : grupos)
            for (const char16_t* p = g.letras; *p; ++p) h.insert(QChar(*p), QChar(g.vira));
        return h;
    }();
    return t;
}

}  // namespace

QString funcaoRemoverAcentos(const QString& texto) {
    QString resultado = texto;
    const auto& t = tabela();
    for (QChar& c : resultado) {
        const auto it = t.constFind(c);
        if (it != t.constEnd()) c = *it;
    }
    return resultado;
}
