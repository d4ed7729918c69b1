<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>OnboardingView</name>
    <message>
        <source>Page %1 of %2</source>
        <translation>Page %1 sur %2</translation>
    </message>
    <message>
        <source>Cheeky ice‑breakers with a bite 😉</source>
        <translation>Des brise‑glace coquins qui piquent 😉</translation>
    </message>
    <message>
        <source>Romantic prompts for sweet moments ❤️</source>
        <translation>Des questions romantiques pour des moments tendres ❤️</translation>
    </message>
    <message>
        <source>Crush texts, emojis, and late‑night chats 📱</source>
        <translation>Textos de crush, emojis et discussions nocturnes 📱</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Suivant</translation>
    </message>
    <message>
        <source>Let’s Play</source>
        <translation>On joue !</translation>
    </message>
</context>
<context>
    <name>QuestionView</name>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 sur %2</translation>
    </message>
    <message>
        <source>%1/%2</source>
        <translation>%1/%2</translation>
    </message>
    <message>
        <source>Shuffle</source>
        <translation>Mélanger</translation>
    </message>
    <message>
        <source>Shuffle on</source>
        <translation>Mélange activé</translation>
    </message>
    <message>
        <source>Shuffle off</source>
        <translation>Mélange désactivé</translation>
    </message>
    <message>
        <source>Previous</source>
        <translation>Précédent</translation>
    </message>
    <message>
        <source>Finish</source>
        <translation>Terminer</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>Suivant</translation>
    </message>
</context>
<context>
    <name>RatingSheet</name>
    <message>
        <source>Enjoying Never Have I Ever?</source>
        <translation>Vous aimez « Je n’ai jamais » ?</translation>
    </message>
    <message>
        <source>Tap a star to rate it in the software centre.</source>
        <translation>Touchez une étoile pour le noter dans la logithèque.</translation>
    </message>
    <message>
        <source>1 star</source>
        <translation>1 étoile</translation>
    </message>
    <message>
        <source>2 stars</source>
        <translation>2 étoiles</translation>
    </message>
    <message>
        <source>3 stars</source>
        <translation>3 étoiles</translation>
    </message>
    <message>
        <source>4 stars</source>
        <translation>4 étoiles</translation>
    </message>
    <message>
        <source>5 stars</source>
        <translation>5 étoiles</translation>
    </message>
    <message>
        <source>Not Now</source>
        <translation>Plus tard</translation>
    </message>
</context>
<context>
    <name>Theme</name>
    <message>
        <source>Flirty Starters</source>
        <translation>Premiers flirts</translation>
    </message>
    <message>
        <source>Cheeky ice‑breakers with a spark.</source>
        <translation>Des brise‑glace coquins qui font des étincelles.</translation>
    </message>
    <message>
        <source>Date Night</source>
        <translation>Soirée en amoureux</translation>
    </message>
    <message>
        <source>Romantic prompts for sweet moments.</source>
        <translation>Des questions romantiques pour des moments tendres.</translation>
    </message>
    <message>
        <source>Texting &amp; DMs</source>
        <translation>Textos &amp; DM</translation>
    </message>
    <message>
        <source>Crush texts, emojis, and late‑night chats.</source>
        <translation>Textos de crush, emojis et discussions nocturnes.</translation>
    </message>
    <message>
        <source>Party &amp; Public</source>
        <translation>Fête &amp; sorties</translation>
    </message>
    <message>
        <source>Dance floors, city nights, bold (PG) moves.</source>
        <translation>Pistes de danse, nuits en ville, audaces (tous publics).</translation>
    </message>
    <message>
        <source>First Kisses &amp; Firsts</source>
        <translation>Premiers baisers &amp; premières fois</translation>
    </message>
    <message>
        <source>First dates, first hugs, first kisses.</source>
        <translation>Premiers rendez‑vous, premiers câlins, premiers baisers.</translation>
    </message>
    <message>
        <source>Together Time</source>
        <translation>À deux</translation>
    </message>
    <message>
        <source>Cozy, wholesome moments for two.</source>
        <translation>Des moments doux et tendres à deux.</translation>
    </message>
    <message>
        <source>Confessions</source>
        <translation>Confessions</translation>
    </message>
    <message>
        <source>Secrets, close calls, and honest moments.</source>
        <translation>Secrets, presque‑aveux et moments sincères.</translation>
    </message>
    <message>
        <source>Travel Crushes</source>
        <translation>Amours de voyage</translation>
    </message>
    <message>
        <source>Trips, adventures, and unforgettable memories.</source>
        <translation>Voyages, aventures et souvenirs inoubliables.</translation>
    </message>
</context>
<context>
    <name>ThemesView</name>
    <message>
        <source>Themes</source>
        <translation>Thèmes</translation>
    </message>
</context>
<context>
    <name>Tovarin</name>
    <message>
        <source>Never Have I Ever</source>
        <translation>Je n’ai jamais</translation>
    </message>
</context>
</TS>
