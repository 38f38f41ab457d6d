/*
 * Reads a UTF-8 Markdown file, lays it out with QTextDocument in GitHub's dialect and paints it
 * page by page onto an A4 PDF at 300 dpi. Each page gets a centred "page / pages" line in a footer
 * strip that is kept out of the text area.
 */
#include "platform/HelpPdf.h"

#include <QFile>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

#include "platform/QtInternal.h"

bool WriteHelpPdf(const std::string& markdownPath, const std::string& pdfPath, std::string& error)
{
    EnsureQtApplication();
    QFile source(ToQString(markdownPath));
    if (!source.open(QIODevice::ReadOnly)) {
        error = "cannot read " + markdownPath;
        return false;
    }
    const QString text = QString::fromUtf8(source.readAll());

    QPdfWriter writer(ToQString(pdfPath));
    writer.setTitle("Quorvantis script language");
    writer.setCreator("Quorvantis");
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(18, 16, 18, 16), QPageLayout::Millimeter);
    writer.setResolution(300);

    QTextDocument document;
    QFont body("Liberation Sans");
    body.setPointSizeF(10.0);
    document.setDefaultFont(body);
    document.setDefaultStyleSheet("code { font-family: 'Liberation Mono'; }");
    document.setMarkdown(text, QTextDocument::MarkdownDialectGitHub);

    // Lay the document out on the printable area, in device pixels.
    QPainter painter;
    if (!painter.begin(&writer)) {
        error = "cannot write " + pdfPath;
        return false;
    }
    // The page's printable rectangle in device pixels. For A4 at 300 dpi with 18 mm side margins
    // this is (210 − 36) / 25.4 × 300 ≈ 2055 pixels wide.
    const QRectF page = writer.pageLayout().paintRectPixels(writer.resolution());
    // The footer strip is 0.3 inch high, which is 90 pixels at 300 dpi.
    const double footer = writer.resolution() * 0.3;
    const QSizeF area(page.width(), page.height() - footer);
    // Fonts are in points: scale the layout so that 1 unit is 1/72 inch.
    const double scale = writer.resolution() / 72.0;
    // The document is laid out in points. With a scale of 300 / 72 ≈ 4.17, a width of 2055 pixels
    // becomes about 493 points. The page count then follows from this page size.
    document.setPageSize(QSizeF(area.width() / scale, area.height() / scale));
    const int pages = document.pageCount();
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            writer.newPage();
        painter.save();
        painter.scale(scale, scale);
        // Page i shows the slice of the laid-out document that starts i page heights down.
        const QRectF clip(0, i * area.height() / scale, area.width() / scale, area.height() / scale);
        // Moves that slice to the top of the sheet.
        painter.translate(0, -clip.top());
        document.drawContents(&painter, clip);
        painter.restore();
        // Painted after restore(), so the footer is in device pixels, directly below the text
        // area. Its pixel size is 90 × 0.45 → 40.
        QFont small("Liberation Sans");
        small.setPixelSize(static_cast<int>(footer * 0.45));
        painter.setFont(small);
        painter.drawText(QRectF(0, area.height(), area.width(), footer), Qt::AlignHCenter | Qt::AlignBottom,
                         QString("%1 / %2").arg(i + 1).arg(pages));
    }
    painter.end();
    return true;
}
