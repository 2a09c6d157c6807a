/*
 * Turns typed text into amounts and six-digit codes, and replaces picture files with scaled JPEG
 * copies. The number functions answer through their result, while the picture functions return an
 * empty text for success or the message to show. Both shorter picture functions end in the one
 * that takes a size function, so loading, scaling and writing happen in one place.
 */
#include "registers/RegisterRules.h"
#include "core/WholeNumber.h"
#include "registers/RegisterCommon.h"
#include "core/AmountReader.h"
#include "core/uMensagem.h"
#include "platform/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <cmath>
#include <stdexcept>

namespace registers {

Number readNumber(const QString& text)
{
    // What the NUMERIC columns' sums hold.
    const AmountRules rules = AmountRules::money().upTo(AmountRules::column().limit);
    Number n;
    switch (amountProblem(text, rules)) {
    // The number is still as constructed here: kind Empty and value zero.
    case AmountProblem::Empty: return n;
    case AmountProblem::TooLarge: n.kind = Number::TooLarge; return n;
    // Dereferencing is sound because amountProblem has just accepted this text under the same
    // rules.
    case AmountProblem::None: n.kind = Number::Ok; n.value = *readAmount(text, rules); return n;
    default: n.kind = Number::NotNumber; return n;
    }
}

QString sixDigitCode(const QString& text)
{
    const QString t = TrimText(text);
    const auto n = readInt(t, WholeRules::anySign());   // the mask keeps a typed sign
    if (!n)
        return t;
    return registers::paddedCode(*n, 6);
}

QSize buttonPictureSize(const QSize& original)
{
    constexpr int kHeight = 47;
    // Whole factors, rounded as the stations always rounded (half to even).
    double factor = std::nearbyint(double(original.height()) / kHeight);
    // A picture 20 high gives 20 / 47, which rounds to 0 and would then be the divisor of the
    // width.
    if (factor < 1)
        factor = 1;
    // A picture of 300 by 200 has factor 4 (200 / 47 = 4.26), so it becomes 75 by 47.
    int width = int(std::nearbyint(double(original.width()) / factor));
    if (width < 1)
        width = 1;
    return QSize(width, kHeight);
}

QString replacePicture(const QString& source, const QString& target,
                       const std::function<QSize(const QSize&)>& sizeFor)
{
    QImageReader reader(source);
    const QImage picture = reader.read();
    // Leaving here, before the target is touched, keeps the old picture when the source cannot be
    // read.
    if (picture.isNull())
        return QStringLiteral("Não foi possível abrir a imagem %1: %2").arg(source, reader.errorString());
    const QImage scaled = picture.scaled(sizeFor(picture.size()), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QDir().mkpath(QFileInfo(target).absolutePath());
    try {
        wholefile::write(target, [&](QIODevice& file) { return scaled.save(&file, "JPG"); });
    } catch (const std::runtime_error&) {
        return QStringLiteral("Não foi possível gravar a imagem %1").arg(target);
    }
    return QString();
}

QString replacePicture(const QString& source, const QString& target, const QSize& size)
{
    return replacePicture(source, target, [size](const QSize&) { return size; });
}

QString replaceButtonPicture(const QString& source, const QString& target)
{
    return replacePicture(source, target, buttonPictureSize);
}

} // namespace registers
