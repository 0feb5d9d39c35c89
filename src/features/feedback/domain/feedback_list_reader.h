#pragma once

#include "features/feedback/domain/feedback_model.h"

#include <QByteArray>

#include <vector>

// Reads a list answer of feedback rows straight into records, without building a JSON value of each row first.
// It takes only rows of the plain shape the table sends (the known keys, each once, with the types
// FeedbackModel::fromJson accepts) and gives exactly the records fromJson would give for them. Any other body
// (not JSON, not a list, a row with another key, a repeated key, a value of another type, a time that does not
// parse) gives nothing, and the caller reads it the general way, row by row.
class FeedbackListReader {
public:
    // Replaces the content of `feedbacks` with the records of the body's rows and says whether the body was read;
    // when it was not, `feedbacks` is left empty. A caller that reads page after page passes the same vector, so
    // that its room is taken only once.
    static bool read(const QByteArray &body, std::vector<FeedbackModel> &feedbacks);
};
