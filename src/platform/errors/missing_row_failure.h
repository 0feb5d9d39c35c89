#pragma once

#include <exception>

// A write refused because a row it needs is gone (deleted meanwhile, for instance by another console of the owner):
// an update of exactly one row that matched none (PostgrestException PGRST116 with 0 rows), or a reference to a row
// that no longer exists (foreign key violation, 23503).
bool isMissingRowFailure(const std::exception_ptr &error);
