#pragma once

#include <QString>

#include <algorithm>

// A text field of exactly N characters. Storing pads on the right with spaces
// or keeps the first N characters; replacing characters at a position never
// changes the width. Positions count from 1.
template <int N> class FixedText {
public:
    static constexpr int Width = N;

    // Blank fields share one text until they are changed.
    FixedText() : text_(blank()) {}
    explicit FixedText(const QString& value) : FixedText() { set(value); }

    void set(const QString& value) {
        text_ = value.left(N);
        if (text_.size() < N)
            text_.append(QString(N - text_.size(), QLatin1Char(' ')));
    }
    // A value of exactly the width is taken over without copying.
    void set(QString&& value) {
        if (value.size() == N)
            text_ = std::move(value);
        else
            set(static_cast<const QString&>(value));
    }
    // Stores a value of `length` characters that fill(QChar* out, n) writes
    // (n: the characters kept, at most N), padded or cut like set(). The
    // field's own storage is reused when nothing else shares it.
    template <class Fill> void assign(qsizetype length, Fill&& fill) {
        const int n = int(std::min<qsizetype>(length, N));
        QChar* d = text_.data();
        fill(d, n);
        for (int i = n; i < N; ++i)
            d[i] = QLatin1Char(' ');
    }
    void swap(FixedText& other) noexcept { text_.swap(other.text_); }

    FixedText& operator=(const QString& value) {
        set(value);
        return *this;
    }

    const QString& text() const { return text_; }
    operator const QString&() const { return text_; }

    // Characters pos..pos+len-1 (1-based), cut at the end of the field.
    QString mid(int pos, int len) const {
        if (pos < 1 || pos > N || len <= 0)
            return {};
        return text_.mid(pos - 1, len);
    }
    QChar at(int pos) const { return (pos >= 1 && pos <= N) ? text_.at(pos - 1) : QChar(); }

    // Overwrites characters from pos on with value; what would fall past the
    // end of the field is dropped.
    void replace(int pos, const QString& value) {
        if (pos < 1 || pos > N)
            return;
        const int count = std::min<int>(value.size(), N - pos + 1);
        for (int i = 0; i < count; ++i)
            text_[pos - 1 + i] = value.at(i);
    }

    bool isBlank() const { return text_.trimmed().isEmpty(); }

    friend bool operator==(const FixedText& a, const FixedText& b) { return a.text_ == b.text_; }
    friend bool operator==(const FixedText& a, const QString& b) { return a.text_ == b; }

private:
    static const QString& blank() {
        static const QString spaces(N, QLatin1Char(' '));
        return spaces;
    }

    QString text_;
};
