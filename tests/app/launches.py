#!/usr/bin/env python3
"""Launches of the built tovarin a player makes over days, on an X server of its own: the first
(the introduction, the rating sheet after it, a deck to its end), a second on the same day, and
one two days later that asks for a rating once.

Usage: launches.py <tovarin executable> [--artifacts DIR] [--only NAME ...]
"""
import datetime
import os
import plistlib
import sys
import tempfile

# harness.py sits beside this file; no __pycache__ left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from harness import (  # noqa: E402
    BUTTON, CLOSE, FINISH, FIRST_KISSES, FIRST_KISSES_SIZE, FLIRTY_STARTERS, NEXT, Failure,
    close_sheet_with_not_now, complete_introduction, next_alone, on_purple_deck, on_theme_list,
    open_theme, parse_arguments, previous_shown, run_suite, sheet_shown, shuffle_on, theme_card,
    utc_now,
)


def scenario_first_launch(s, config_home):
    started = utc_now()
    app = s.launch(config_home, "first")
    complete_introduction(s, app)
    app.wait_screen(sheet_shown, "the rating sheet after the introduction")

    stored = app.wait_store(lambda d: d.get("hasCompletedOnboarding") is True
                            and d.get("review_promptedAfterOnboarding") is True
                            and "review_lastPromptDate" in d,
                            "the finished introduction and the first prompt")
    finished = datetime.datetime.now(datetime.timezone.utc).replace(tzinfo=None)
    for key in ("review_installDate", "review_lastPromptDate"):
        value = stored.get(key)
        if s.check(isinstance(value, datetime.datetime), f"{key} is {value!r}, not a date"):
            s.check(started <= value <= finished,
                    f"{key} {value} is not between {started} and {finished}")
    s.check(not stored.get("review_questionCount"),
            f"questions counted before any deck: {stored.get('review_questionCount')!r}")

    close_sheet_with_not_now(s, app)

    # The first-kisses deck: one step by click, back by Left, then to the end by keys and clicks.
    open_theme(app, FIRST_KISSES)
    app.settle(lambda shot: on_purple_deck(shot) and next_alone(shot),
               "the purple deck on its first card")
    app.tap(BUTTON, NEXT)
    app.wait_count(1)
    app.wait_screen(previous_shown, "Previous to show after one step")
    app.key("Left")
    app.wait_screen(lambda shot: next_alone(shot) and on_purple_deck(shot),
                    "the first card again after Previous")

    forward = 1
    inputs = ["Right", "space", "Return", "click"]
    for step in range(FIRST_KISSES_SIZE - 1):
        how = inputs[step % len(inputs)]
        if how == "click":
            app.tap(BUTTON, NEXT)
        else:
            app.key(how)
        forward += 1
        app.wait_count(forward)
        shot = app.wait_screen(lambda sh: previous_shown(sh) or sheet_shown(sh),
                               f"Previous to show on card {step + 2}")
        if not s.check(not sheet_shown(shot), f"a rating sheet came up after {forward} "
                       "questions, on the day of the first prompt"):
            raise Failure("cannot go on stepping under the rating sheet")
        if not s.check(on_purple_deck(shot), f"the deck is gone after step {step + 1} of "
                       f"{FIRST_KISSES_SIZE - 1} (pressed {how})"):
            s.keep_evidence(app, "deck-gone")
            raise Failure("cannot go on stepping without the deck")

    # On the last card the button reads Finish; it closes the deck and counts once more. The
    # list slides back in under the pointer, which must not open the card there.
    app.tap(BUTTON, FINISH)
    app.wait_count(forward + 1)
    app.wait_screen(on_theme_list, "the theme list after Finish")
    shot = app.wait_still("after Finish")
    if not s.check(on_theme_list(shot) and not sheet_shown(shot),
                   "after Finish the theme list is not shown alone"):
        s.keep_evidence(app, "after-finish")

    stored = s.clean_exit(app)
    if stored is not None:
        s.check(stored.get("review_questionCount") == FIRST_KISSES_SIZE + 1,
                f"review_questionCount is {stored.get('review_questionCount')!r} after "
                f"{FIRST_KISSES_SIZE} steps forward and Finish, expected {FIRST_KISSES_SIZE + 1}")
        s.check(stored.get("hasCompletedOnboarding") is True, "hasCompletedOnboarding lost")
        s.check(not stored.get("review_promptedAfterTenQuestions"),
                "a ten-question prompt was recorded on the day of the first prompt")


def scenario_second_launch(s, config_home):
    before = plistlib.load(open(os.path.join(config_home, "tovarin", "defaults.plist"), "rb"))
    app = s.launch(config_home, "second")
    # The window is active now, so the theme list has appeared and the day was checked.
    shot = app.first_frame("second launch")
    if not s.check(on_theme_list(shot) and not sheet_shown(shot),
                   "a second launch does not open straight on the theme list"):
        s.keep_evidence(app, "second-launch")

    # Open a deck, step twice, shuffle back to the top, close: two more questions, no more.
    count = before.get("review_questionCount", 0)
    open_theme(app, FIRST_KISSES)
    app.settle(lambda sh: on_purple_deck(sh) and next_alone(sh), "the purple deck")
    for _ in range(2):
        app.key("Right")
        count += 1
        app.wait_count(count)
    app.wait_screen(previous_shown, "Previous after two steps")
    app.key("s")
    app.wait_screen(lambda sh: shuffle_on(sh) and next_alone(sh) and on_purple_deck(sh),
                    "a shuffled deck back on its first card")
    app.key("Escape")
    app.settle(on_theme_list, "the theme list after Escape")
    open_theme(app, FIRST_KISSES)
    app.settle(lambda sh: on_purple_deck(sh) and next_alone(sh) and not shuffle_on(sh),
               "the purple deck, in order again")
    app.tap(BUTTON, CLOSE)
    app.settle(on_theme_list, "the theme list after the close button")
    stored = s.clean_exit(app)
    if stored is not None:
        s.check(stored.get("review_questionCount") == count,
                f"review_questionCount is {stored.get('review_questionCount')!r}, expected "
                f"{count}: shuffle or close counted as a step")
        for key in ("review_installDate", "review_lastPromptDate",
                    "review_promptedAfterOnboarding", "hasCompletedOnboarding"):
            s.check(stored.get(key) == before.get(key),
                    f"{key} changed on a second launch the same day: {before.get(key)!r} -> "
                    f"{stored.get(key)!r}")
        s.check(not stored.get("review_promptedOnSecondDay"),
                "review_promptedOnSecondDay set on the install day")


def scenario_next_day(s, config_home):
    """Two days after install and after the last prompt: the list asks once on activation."""
    path = os.path.join(config_home, "tovarin", "defaults.plist")
    with open(path, "rb") as f:
        stored = plistlib.load(f)
    two_days = datetime.timedelta(days=2)
    stored["review_installDate"] -= two_days
    stored["review_lastPromptDate"] -= two_days
    with open(path, "wb") as f:
        plistlib.dump(stored, f)
    launched = utc_now()

    app = s.launch(config_home, "next-day")
    app.wait_screen(sheet_shown, "the rating sheet on a later day")
    after = app.wait_store(lambda d: d.get("review_promptedOnSecondDay") is True,
                           "review_promptedOnSecondDay")
    s.check(after.get("review_lastPromptDate", datetime.datetime.min) >= launched,
            f"review_lastPromptDate {after.get('review_lastPromptDate')} is older than the launch")
    s.check(after.get("review_installDate") == stored["review_installDate"],
            "review_installDate was rewritten")

    # The dimmed backdrop keeps taps from the list under it: a tap where the first card lies.
    tree, card = app.control(BUTTON, theme_card(FLIRTY_STARTERS))
    app.click(tree.centre(card))
    shot = app.wait_still("after a tap on the backdrop")
    if not s.check(sheet_shown(shot), "a tap on the backdrop closed the rating sheet"):
        s.keep_evidence(app, "backdrop-tap")
    app.key("Escape")
    shot = app.wait_screen(lambda sh: not sheet_shown(sh), "Escape to close the rating sheet")
    shot = app.wait_still("after Escape")
    if not s.check(on_theme_list(shot), "a tap on the backdrop reached the theme list"):
        s.keep_evidence(app, "backdrop-tap-through")
    s.clean_exit(app)


def main():
    def scenarios(root):
        shared_config = tempfile.mkdtemp(prefix="config-", dir=root)
        return [
            ("first-launch", lambda s: scenario_first_launch(s, shared_config)),
            ("second-launch", lambda s: scenario_second_launch(s, shared_config)),
            ("next-day", lambda s: scenario_next_day(s, shared_config)),
        ]
    # The later scenarios build on the first run's settings.
    return run_suite(parse_arguments(), "launches", scenarios,
                     needs={"first-launch": ["second-launch", "next-day"]})


if __name__ == "__main__":
    sys.exit(main())
