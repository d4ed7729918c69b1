/*
 * Holds every deck's statement texts as constexpr arrays of QStringView and maps a deck number to
 * one of them through deck(). Every text begins with the statementLeadIn words, which
 * statementBody strips before the card shows it. deck() numbers the arrays 0 to 7 in the same
 * order as the rows of Theme::allThemes, and answers any other number with an empty span. Each
 * view points at a string literal of static storage duration, so spans and QString::fromRawData
 * strings built over these texts stay valid for the whole process.
 */
#include "Statements.h"

// The decks' statements are constant data: the catalogue points at these arrays and never copies
// them.
namespace {

// Deck 0: ice-breakers and first flirting, 25 entries. Each view is made from a u"" literal at
// compile time, so its size leaves out the literal's terminating null and nothing runs at startup
// to build the array. Some texts use the typographic apostrophe ’, the quotes ‘ ’ and the
// non-breaking hyphen ‑ rather than their ASCII look-alikes, so any comparison against typed text
// must use exactly these characters.
constexpr QStringView flirtyStarters[] = {
    u"Never have I ever held eye contact across a room",
    u"Never have I ever traded flirty texts all day",
    u"Never have I ever asked someone out on the spot",
    u"Never have I ever winked at someone and instantly regretted it",
    u"Never have I ever used a cheesy pickup line that actually worked",
    u"Never have I ever pretended to need directions to start a conversation",
    u"Never have I ever written my number on a napkin for someone",
    u"Never have I ever blushed the moment someone said my name",
    u"Never have I ever checked whether my crush was single before saying hello",
    u"Never have I ever walked past someone twice to make sure they noticed",
    u"Never have I ever fixed my hair the second my crush walked in",
    u"Never have I ever flirted in a language I barely speak",
    u"Never have I ever borrowed a pen as an excuse to chat",
    u"Never have I ever bought someone a coffee just to keep the conversation going",
    u"Never have I ever lost a game on purpose to see someone smile",
    u"Never have I ever offered to take someone’s photo so I could say hi",
    u"Never have I ever caught someone checking me out and smiled right back",
    u"Never have I ever slipped a compliment into small talk and watched someone blush",
    u"Never have I ever practiced a flirty line in the mirror",
    u"Never have I ever introduced myself with a terrible joke and owned it",
    u"Never have I ever used ‘do I know you from somewhere’ as an opener",
    u"Never have I ever laughed way too hard at a joke because my crush told it",
    u"Never have I ever asked for a number before even asking for a name",
    u"Never have I ever found a reason to sit next to someone I liked",
    u"Never have I ever flirted with someone during a late‑night grocery run",
};

// Deck 1: dates and planned evenings, 25 entries. It also mixes in the ’ apostrophe and the
// non-breaking hyphen ‑, as in "slow‑danced" and "someone’s", so an edit that swaps these
// characters for ASCII ones changes the stored text.
constexpr QStringView dateNight[] = {
    u"Never have I ever cooked dinner together on a first date",
    u"Never have I ever planned a picnic at sunset",
    u"Never have I ever watched a movie and kept talking instead",
    u"Never have I ever hidden a love note where someone would find it later",
    u"Never have I ever recreated a first date on an anniversary",
    u"Never have I ever danced in the kitchen while the pasta boiled over",
    u"Never have I ever booked a table at a place neither of us could pronounce",
    u"Never have I ever fed a date a bite of dessert across the table",
    u"Never have I ever stargazed from the hood of a car with someone special",
    u"Never have I ever surprised a date with flowers for no reason at all",
    u"Never have I ever dressed up for a date night at home",
    u"Never have I ever signed up for a pottery class with a date",
    u"Never have I ever planned a surprise date down to the minute",
    u"Never have I ever walked home the long way to make a date last longer",
    u"Never have I ever read poetry aloud on a date",
    u"Never have I ever made a playlist for someone and hoped they got the hint",
    u"Never have I ever slow‑danced without music",
    u"Never have I ever turned a canceled reservation into a candlelit dinner at home",
    u"Never have I ever gone to a museum on a date and barely looked at the art",
    u"Never have I ever taken a date out on a rowboat",
    u"Never have I ever planned a date around someone’s favorite song",
    u"Never have I ever shared a blanket at an outdoor movie",
    u"Never have I ever shown up to a date in matching outfits by accident",
    u"Never have I ever sent a handwritten invitation to a night in",
    u"Never have I ever ordered for a date and got it exactly right",
};

// Deck 2: phones, messages and social media, 25 entries. Several texts quote a phrase between the
// typographic quotes ‘ and ’, and compound words such as "three‑year‑old" and "good‑morning" use
// the non-breaking hyphen, so those words stay on one line when the card wraps the text.
constexpr QStringView textingAndDms[] = {
    u"Never have I ever used only emojis for a whole conversation",
    u"Never have I ever changed a contact name to something cute",
    u"Never have I ever sent a ‘thinking of you’ at random",
    u"Never have I ever typed a long message and deleted every word",
    u"Never have I ever reread a text from my crush more times than I can count",
    u"Never have I ever waited a few minutes before replying to look cool",
    u"Never have I ever recorded a voice note more than five times before sending it",
    u"Never have I ever slid into someone’s DMs with a meme",
    u"Never have I ever asked a friend to help me write a reply",
    u"Never have I ever forwarded a flirty text to my group chat for advice",
    u"Never have I ever accidentally liked a three‑year‑old photo of my crush",
    u"Never have I ever sent a good‑morning text every day for a week",
    u"Never have I ever fallen asleep while texting and woken up to ten messages",
    u"Never have I ever sent a flirty text to the wrong person",
    u"Never have I ever left someone on read on purpose",
    u"Never have I ever replied ‘haha’ while grinning at my phone",
    u"Never have I ever stared at the typing dots waiting for a reply",
    u"Never have I ever pinned a chat with my crush to the top",
    u"Never have I ever taken twenty selfies to send just one",
    u"Never have I ever turned on post notifications for just one person",
    u"Never have I ever let a GIF say what I was too shy to type",
    u"Never have I ever sent ‘good night’ and kept chatting for another hour",
    u"Never have I ever kept an old chat thread to reread on bad days",
    u"Never have I ever quoted a song lyric instead of saying how I felt",
    u"Never have I ever changed my profile picture hoping someone would notice",
};

constexpr QStringView partyAndPublic[] = {
    u"Never have I ever shared a long kiss in the rain",
    u"Never have I ever danced with someone until the DJ changed",
    u"Never have I ever got a cab together after a party",
    u"Never have I ever danced on a chair at a wedding",
    u"Never have I ever sung a love song at karaoke to someone in the room",
    u"Never have I ever kissed someone new on New Year’s",
    u"Never have I ever kissed someone on a rooftop with the city lit up below",
    u"Never have I ever joined a conga line to get closer to a crush",
    u"Never have I ever given someone my jacket on a cold night out",
    u"Never have I ever asked the DJ for a song to impress someone",
    u"Never have I ever pulled someone onto the dance floor by the hand",
    u"Never have I ever taught a stranger my best dance move",
    u"Never have I ever squeezed into a photo booth with a total stranger",
    u"Never have I ever flirted with someone while waiting in line for the restroom",
    u"Never have I ever slipped out of a party with a crush for some fresh air",
    u"Never have I ever been caught on a kiss cam at a game",
    u"Never have I ever lost my friends at a street festival and found a crush",
    u"Never have I ever worn matching costumes to a party with a date",
    u"Never have I ever played spin the bottle at a grown‑up party",
    u"Never have I ever been pulled up on stage by a performer",
    u"Never have I ever stolen a dance from someone else’s date",
    u"Never have I ever serenaded someone on the street with a borrowed guitar",
    u"Never have I ever wandered the city at night with someone I had just met",
    u"Never have I ever caught the bouquet and locked eyes with someone",
    u"Never have I ever offered my umbrella to a stranger and walked them home",
};

// Deck 4: first kisses, first dates and other firsts, 22 entries. This deck is shorter than most,
// as is deck 5, so nothing may assume a fixed number of statements per deck; the length comes only
// from the array, through the span that deck() returns.
constexpr QStringView firstKissesAndFirsts[] = {
    u"Never have I ever had a first date that turned into hours",
    u"Never have I ever had my first kiss in the rain",
    u"Never have I ever had my first kiss under fireworks",
    u"Never have I ever practiced kissing on a pillow as a kid",
    u"Never have I ever said ‘I love you’ first and waited for a reply",
    u"Never have I ever asked permission before a first kiss",
    u"Never have I ever bumped noses during a first kiss",
    u"Never have I ever gone on a blind date set up by a friend",
    u"Never have I ever felt my heart race during a first hug",
    u"Never have I ever kissed someone on the first date",
    u"Never have I ever met the parents for the first time and overdressed",
    u"Never have I ever written about a first kiss in a diary",
    u"Never have I ever been interrupted by a ringing phone just as we leaned in",
    u"Never have I ever shared a first kiss on a doorstep",
    u"Never have I ever been asked to my first school dance with a folded note",
    u"Never have I ever picked an arcade for a first date",
    u"Never have I ever introduced someone as my partner for the very first time",
    u"Never have I ever made the first move and been glad I did",
    u"Never have I ever laughed in the middle of a first kiss",
    u"Never have I ever spent a first date planning a second one",
    u"Never have I ever texted after a first date before I even got home",
    u"Never have I ever celebrated a first Valentine’s Day with someone new",
};

// Deck 5: quiet time shared by a couple, 22 entries. Entries such as "phone‑free" and "two‑player"
// use the non-breaking hyphen, as in the other decks.
constexpr QStringView togetherTime[] = {
    u"Never have I ever had a phone‑free evening together",
    u"Never have I ever swapped hoodies",
    u"Never have I ever built a puzzle together",
    u"Never have I ever brought someone breakfast in bed",
    u"Never have I ever spent a rainy Sunday in a blanket fort",
    u"Never have I ever fallen asleep on someone’s shoulder during a film",
    u"Never have I ever taken turns reading chapters of a book in bed",
    u"Never have I ever planted something together and watched it grow",
    u"Never have I ever messed up a new recipe together and ordered takeout",
    u"Never have I ever finished a crossword as a team over coffee",
    u"Never have I ever gone for a long walk together with nowhere to be",
    u"Never have I ever made a scrapbook of our favorite memories",
    u"Never have I ever shared one pair of earbuds on the couch",
    u"Never have I ever written a bucket list together",
    u"Never have I ever watched the first snow of the year together",
    u"Never have I ever given someone a foot rub without being asked",
    u"Never have I ever run a bubble bath for someone after a long day",
    u"Never have I ever sung duets in the car at full volume",
    u"Never have I ever baked cookies together at midnight",
    u"Never have I ever stayed in pajamas together all weekend",
    u"Never have I ever invented a secret handshake with a partner",
    u"Never have I ever played a two‑player video game all night",
};

constexpr QStringView confessions[] = {
    u"Never have I ever lied about having plans to avoid a date",
    u"Never have I ever liked two people at the same time",
    u"Never have I ever texted an ex I shouldn’t have",
    u"Never have I ever scrolled years back through the photos of an ex",
    u"Never have I ever pretended to love a band my crush was into",
    u"Never have I ever bluffed about seeing a movie to impress a date",
    u"Never have I ever had a crush on a friend’s partner and never said a word",
    u"Never have I ever rehearsed a breakup speech out loud",
    u"Never have I ever looked up a date online before meeting them",
    u"Never have I ever peeked at the phone of someone I was dating",
    u"Never have I ever ghosted someone and still feel guilty about it",
    u"Never have I ever been ghosted after a date I thought went great",
    u"Never have I ever cried in public over a breakup song",
    u"Never have I ever said ‘I’m fine’ when I was anything but",
    u"Never have I ever come close to confessing a crush and then chickened out",
    u"Never have I ever forgotten an anniversary and planned something in a panic",
    u"Never have I ever kept a secret crush for over a year",
    u"Never have I ever written a love letter I never sent",
    u"Never have I ever been caught talking about my crush by my crush",
    u"Never have I ever dated someone my friends could not stand",
    u"Never have I ever broken up with someone over text",
    u"Never have I ever used a date to make someone jealous",
    u"Never have I ever saved an old voicemail just to hear that voice again",
    u"Never have I ever faked loving a dish a date made for me",
    u"Never have I ever re‑gifted a present from a date",
};

// Deck 7: romance while travelling, 25 entries; the last deck, and the highest number deck()
// accepts.
constexpr QStringView travelCrushes[] = {
    u"Never have I ever had a holiday crush",
    u"Never have I ever kissed under the stars on a trip",
    u"Never have I ever stayed up until sunrise while traveling",
    u"Never have I ever flirted with a tour guide",
    u"Never have I ever swapped numbers with the person in the next seat on a flight",
    u"Never have I ever met someone on a night train and never learned their name",
    u"Never have I ever said a tearful goodbye at an airport gate",
    u"Never have I ever changed a flight to spend one more day with someone",
    u"Never have I ever learned a few words of a new language to impress a local",
    u"Never have I ever fallen for a fellow traveler in a hostel kitchen",
    u"Never have I ever taken a road trip with someone I had only just started dating",
    u"Never have I ever sent a postcard to someone I liked back home",
    u"Never have I ever shared a tent with someone I was falling for",
    u"Never have I ever danced with a stranger at a beach bonfire",
    u"Never have I ever gotten lost in a new city with someone and not minded one bit",
    u"Never have I ever kept up a long‑distance romance that began on vacation",
    u"Never have I ever booked a last‑minute flight to see someone",
    u"Never have I ever watched the tide come in with a vacation crush",
    u"Never have I ever asked a local for directions and ended up with a date",
    u"Never have I ever gone on a trip with my partner’s family",
    u"Never have I ever turned a chat about travel tips into a whole day together",
    u"Never have I ever taken a cheesy couple photo at a famous landmark",
    u"Never have I ever traded snacks with a cute stranger on a long bus ride",
    u"Never have I ever planned a whole trip around seeing a crush",
    u"Never have I ever tossed a coin in a fountain and wished for someone",
};

} // namespace

namespace Statements {

// Returns a view over the whole array of deck `index`, without copying it. A C array converts to
// std::span with its length, so for example deck(4).size() is 22 and deck(0).size() is 25.
std::span<const QStringView> deck(int index)
{
    // Each case number matches the deck's row in Theme::allThemes, so reordering the cases without
    // reordering that table puts the wrong statements under a theme.
    switch (index) {
    case 0:
        return flirtyStarters;
    case 1:
        return dateNight;
    case 2:
        return textingAndDms;
    case 3:
        return partyAndPublic;
    case 4:
        return firstKissesAndFirsts;
    case 5:
        return togetherTime;
    case 6:
        return confessions;
    case 7:
        return travelCrushes;
    // Negative numbers and numbers above 7 end here.
    default:
        // An empty span has size 0, so anything built over it, such as a Theme, has questionCount
        // 0 and answers every question index with an empty string.
        return {};
    }
}

} // namespace Statements
